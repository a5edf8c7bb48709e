// The levels decided by buttons: the wolf's countdown that runs only while its camera is live and
// the two options; the bridge date's dress-up by rewarded ad, declined, granted or not watched to
// the end, and the outfit it leaves on the heroine; the star quiz's draw, labels and answer.

#include "LevelTest.h"

#include "ads/AdController.h"
#include "game/AudioManager.h"
#include "game/CharactercutsomizationManager.h"
#include "game/NoVideoAlertManager.h"
#include "game/PlayerManager.h"
#include "levels/Level15.h"
#include "levels/Level17.h"
#include "levels/Level20.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "shared/GameConstants.h"

#include <set>

namespace kiko {
namespace {

// Covers three levels whose outcome hangs on a button: a wolf that approaches on a countdown, a
// dress-up paid for by an ad, and a star quiz with a random answer. Tests call the option methods
// or invoke a button's click, then step time and look at the cutscenes, flags and HUD that follow.
// For the dress-up, DressedUp means that an answer from the ad is awaited and DressUpPlayer that
// the outfit was granted. DressedUp is static, so the fixture clears it around every test and no
// ad event can be taken for an earlier request.
class ChoiceLevels : public test::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        Level17::DressedUp = false;
    }
    void TearDown() override {
        Level17::DressedUp = false;
        LevelTest::TearDown();
    }
};

// ---- The wolf -----------------------------------------------------------------------------

TEST_F(ChoiceLevels, TheWolfWaitsWhileAnotherCameraIsLiveThenWalksToItsDestinationAndStops) {
    Play(14);
    Level15& level = *Level15::Instance;
    EXPECT_FALSE(level.Win);
    EXPECT_TRUE(level.Cam2->ActiveSelf());
    EXPECT_FALSE(level.Cam1->ActiveSelf());
    const Vector3 start = level.Wolf->Position();

    Seconds(2.5);  // the opening, with the second camera live
    EXPECT_FALSE(level.Brain->IsLive(*level.Wolfcam));
    // Still the full 3 s after 2.5 s of play, since the countdown has not begun while the wolf's
    // camera is not live.
    EXPECT_FLOAT_EQ(level.time, 3);

    Seconds(1.5);  // the opening ended: the wolf scene takes the second camera away
    ASSERT_TRUE(level.Brain->IsLive(*level.Wolfcam));
    // Switched off so that this scene cannot change the cameras again while the test turns them on
    // and off itself.
    InLevel("WolfApproach").SetActive(false);  // the cameras are the test's from here
    // Part of the 3 s has run by now, and how much depends on when the camera went live. The later
    // waits are built on this value.
    const float left = level.time;
    EXPECT_LT(left, 3);
    EXPECT_GT(left, 0);
    level.Cam2->SetActive(true);  // another camera: the countdown stands still
    Seconds(3);
    EXPECT_FLOAT_EQ(level.time, left);
    EXPECT_EQ(level.Wolf->Position(), start);
    const Animator& gait = *level.Wolf->Owner().GetComponent<Animator>();
    EXPECT_TRUE(gait.GetCurrentAnimatorStateInfo().IsName("Stand"));
    level.Cam2->SetActive(false);
    // Uses up the remaining time with a little to spare, so the countdown ends at or just below
    // zero.
    Seconds(left + 0.1);
    EXPECT_LE(level.time, 0);
    EXPECT_EQ(AudioManager::Instance->Sounds->clip, AudioManager::Instance->WolfHowl) << "it howls as it comes";
    EXPECT_TRUE(AudioManager::Instance->Sounds->IsPlaying());
    Seconds(0.5);
    EXPECT_TRUE(gait.GetCurrentAnimatorStateInfo().IsName("Walk")) << "it prowls while it walks";
    Seconds(10);
    // The upper bound shows that it arrived, the lower one that it stopped at the edge of that
    // distance and did not walk on to the point itself.
    const float gap = glm::distance(level.Wolf->Position(), level.Wolf_Destination->Position());
    EXPECT_LE(gap, 1.0f);
    EXPECT_GT(gap, 0.9f) << "it stops on arrival, within 1 m";
    EXPECT_TRUE(gait.GetCurrentAnimatorStateInfo().IsName("Stand")) << "and stands there";
}

// success chooses the option to press and is also the expected value of Win, while cutscene names
// the object that must then be active.
struct WolfCase {
    bool success;
    const char* cutscene;
};

class WolfOptions : public ChoiceLevels, public ::testing::WithParamInterface<WolfCase> {};

TEST_P(WolfOptions, AnOptionClosesTheButtonsAndPlaysItsCutscene) {
    const WolfCase c = GetParam();
    Play(14);
    Level15& level = *Level15::Instance;
    // Shown by hand, so that finding the buttons hidden afterwards is a real change.
    level.Controls->SetActive(true);
    c.success ? level.Option1() : level.Option2();
    EXPECT_FALSE(level.Controls->ActiveSelf());
    EXPECT_TRUE(InLevel(c.cutscene).ActiveSelf());
    EXPECT_EQ(level.Win, c.success);
}

// The last argument names the cases, so a failure reads Success or Failure instead of an index.
INSTANTIATE_TEST_SUITE_P(Choice, WolfOptions,
                         ::testing::Values(WolfCase{true, "WinCutscene"}, WolfCase{false, "FailCutscene"}),
                         [](const auto& test) { return test.param.success ? "Success" : "Failure"; });

// ---- The bridge date ----------------------------------------------------------------------

class BridgeDate : public ChoiceLevels {
protected:
    void SetUp() override {
        ChoiceLevels::SetUp();
        // Outfit 0 is unlocked and selected before the level is played, so a later change to
        // outfit 10 can only come from the dress-up.
        CharactercutsomizationManager::UnlockPlayer(0);
        CharactercutsomizationManager::SetSelectedPlayer(0);
        Play(16);
        SkipOpening();
        // The choice has to be on screen with play held back, because each test here begins by
        // picking one of the two options.
        ASSERT_TRUE(InLevel("DressUp").ActiveInHierarchy());
        ASSERT_FALSE(InPlay());
    }
    static Level17& Date() { return *Level17::Instance; }
    static bool JacketOn() { return PlayerManager::Instance->Jacket->ActiveSelf(); }
    static bool TorsoOn() { return PlayerManager::Instance->Torso->Enabled(); }
};

TEST_F(BridgeDate, DecliningStartsPlayAtOnceInTheJacket) {
    Date().Option1();
    EXPECT_FALSE(InLevel("DressUp").ActiveSelf());
    // Declining involves no ad and no dressing scene, so play begins one frame later.
    Frames(1);
    EXPECT_TRUE(InPlay());
    EXPECT_TRUE(GamePlayManager::Instance->Hud->ActiveSelf());
    EXPECT_TRUE(Date().DestinationPoint->ActiveSelf());
    EXPECT_TRUE(JacketOn());
    EXPECT_FALSE(Level17::DressUpPlayer);
}

TEST_F(BridgeDate, AGrantedDressUpPlaysTheDressingSceneAndStartsPlayLaterWithoutTheJacket) {
    // Choosing the dress-up only marks the request as pending. The reward event clears that mark
    // and sets DressUpPlayer, which is what the level goes by afterwards.
    Date().Option2();
    EXPECT_TRUE(Level17::DressedUp);
    AdController::gaveRewardMethod.Raise();
    EXPECT_FALSE(Level17::DressedUp);
    EXPECT_TRUE(Level17::DressUpPlayer);
    EXPECT_FALSE(InLevel("DressUp").ActiveSelf());
    EXPECT_TRUE(InLevel("DressedUpCutscene").ActiveSelf());
    // The granted outfit is unlocked as well as selected, so the change is kept in the stored
    // customisation and not just in this level.
    EXPECT_EQ(CharactercutsomizationManager::GetSelectedPlayer(), 10);
    EXPECT_EQ(CharactercutsomizationManager::IsPlayerUnlock(10), 1);

    // The two waits narrow the start of play to between 15.7 s and 15.8 s after the reward. Until
    // then the destination stays hidden.
    Seconds(15.7);
    EXPECT_FALSE(InPlay());
    EXPECT_FALSE(Date().DestinationPoint->ActiveSelf());
    Seconds(0.1);
    EXPECT_TRUE(InPlay());
    EXPECT_TRUE(Date().DestinationPoint->ActiveSelf());
    EXPECT_FALSE(JacketOn());
    EXPECT_TRUE(TorsoOn());

    // A replay starts without the outfit until the dress-up is chosen again.
    CharactercutsomizationManager::SetSelectedPlayer(0);
    // Playing the level anew must reset DressUpPlayer. It is static, and if it stayed set she
    // would lose the jacket even after declining.
    Play(16);
    EXPECT_FALSE(Level17::DressUpPlayer);
    SkipOpening();
    Date().Option1();
    Frames(1);
    EXPECT_TRUE(JacketOn());
}

TEST_F(BridgeDate, ADressUpNotWatchedToTheEndChangesNothingAndTheChoiceStays) {
    // Both endings run in the same level without a restart, so the second pass also proves that
    // the choice is still usable after the first.
    for (const bool noVideo : {false, true}) {
        SCOPED_TRACE(noVideo ? "no video" : "cancelled");
        Date().Option2();
        if (noVideo) {
            AdController::noRewardedVideoMethod.Raise();
            Frames(1);
            // The no-video answer is settled only when its notice is closed, whereas a
            // cancellation needs nothing more from the player.
            At("NoVideoAlert(Clone)").GetComponent<NoVideoAlertManager>()->Continue();
        } else {
            AdController::cancelRewardedAdMethod.Raise();
        }
        Frames(2);
        EXPECT_FALSE(Level17::DressedUp);
        EXPECT_FALSE(Level17::DressUpPlayer);
        EXPECT_TRUE(InLevel("DressUp").ActiveSelf());
        EXPECT_FALSE(InLevel("DressedUpCutscene").ActiveSelf());
        EXPECT_EQ(CharactercutsomizationManager::GetSelectedPlayer(), 0);
        // A reward arriving later pays nothing to the date.
        AdController::gaveRewardMethod.Raise();
        // Nothing is pending any more, so the reward finds no request and the dressing scene stays
        // off.
        EXPECT_FALSE(InLevel("DressedUpCutscene").ActiveSelf());
    }
}

// ---- The star quiz ------------------------------------------------------------------------

TEST_F(ChoiceLevels, TheQuizShowsAsManyStarsAsItDrewAndLabelsTheOptionsInOrder) {
    std::set<int> drawn;
    // The seed is set before the level is played, because the answer is drawn while the level
    // starts. Fixed seeds give the same draws on every run.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        Random::InitState(seed);
        Play(19);
        const Level20& quiz = *Level().GetComponent<Level20>();
        int visible = 0;
        for (const auto& star : quiz.Stars) visible += star->gameObject().ActiveSelf() ? 1 : 0;
        SCOPED_TRACE(seed);
        EXPECT_EQ(visible, quiz.rightAnswer);
        EXPECT_TRUE(quiz.rightAnswer == 3 || quiz.rightAnswer == 5 || quiz.rightAnswer == 7);
        ASSERT_EQ(quiz.OptionText.size(), 3u);
        EXPECT_EQ(quiz.OptionText[0]->text, "3");
        EXPECT_EQ(quiz.OptionText[1]->text, "5");
        EXPECT_EQ(quiz.OptionText[2]->text, "7");
        drawn.insert(quiz.rightAnswer);
    }
    // The set keeps distinct values only, so a size of 3 means that 3, 5 and 7 each came up at
    // least once in the twelve draws.
    EXPECT_EQ(drawn.size(), 3u) << "every option is drawn for some seed";
}

TEST_F(ChoiceLevels, OneStarTwinklesAtATime) {
    Play(19);
    Seconds(1.05);
    int twinkling = 0;
    // Counts enabled star components. The visible stars are told by their objects' active flags,
    // so several can be shown while one twinkles.
    for (const auto& star : Level().GetComponent<Level20>()->Stars) twinkling += star->Enabled() ? 1 : 0;
    EXPECT_EQ(twinkling, 1);
}

// The expected label colour has red, green, blue and alpha parts: green for the right answer and
// red for a wrong one.
struct AnswerCase {
    bool right;
    Color colour;
};

class QuizAnswers : public ChoiceLevels, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(QuizAnswers, OnePressLocksEveryButtonColoursTheAnswerAndCompletesTwoSecondsLater) {
    const AnswerCase c = GetParam();
    Play(19);
    SkipOpening();
    Level20& quiz = *Level().GetComponent<Level20>();
    // Looks for the first option that is right or wrong as the case asks. With 3 drawn and the
    // options in label order, the right case stops at 0 and the wrong one at 1, the label "5".
    int label = 0;
    while ((quiz.options[static_cast<std::size_t>(label)] == quiz.rightAnswer) != c.right) ++label;
    // The button sits on the parent of its label, so it is reached from the text that was found by
    // index.
    Button& pressed = *quiz.OptionText[static_cast<std::size_t>(label)]->transform().Parent()->Owner().GetComponent<Button>();
    pressed.onClick.Invoke();
    for (const auto& text : quiz.OptionText)
        EXPECT_FALSE(text->transform().Parent()->Owner().GetComponent<Button>()->interactable);
    EXPECT_EQ(quiz.OptionText[static_cast<std::size_t>(label)]->color, c.colour);
    // The waits stand on either side of the two seconds: the stars are still up at 1.9 s, and at
    // 2.1 s the level-complete object has replaced them.
    Seconds(1.9);
    EXPECT_TRUE(quiz.starsHud->ActiveSelf());
    Seconds(0.2);
    EXPECT_FALSE(quiz.starsHud->ActiveSelf());
    EXPECT_TRUE(quiz.LevelComplete->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Quiz, QuizAnswers,
                         ::testing::Values(AnswerCase{true, {0, 1, 0, 1}}, AnswerCase{false, {1, 0, 0, 1}}),
                         [](const auto& test) { return test.param.right ? "Right" : "Wrong"; });

}  // namespace
}  // namespace kiko
