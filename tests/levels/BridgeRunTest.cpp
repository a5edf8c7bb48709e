// The bridge run: the run button and the held heading, hurdle hits costing lives and pausing the
// hurdles and putting her back at the last checkpoint, save-me offered when they restart with no
// life left, the rewarded continue, and the finish waiting for the dog.

#include "LevelTest.h"

#include "ads/AdController.h"
#include "game/SaveMeMenuManager.h"
#include "levels/Level7.h"
#include "platform/anim/Animator.h"
#include "platform/input/InputState.h"
#include "platform/ui/RectTransform.h"
#include "shared/GameConstants.h"

namespace kiko {
namespace {

// Plays the bridge level through touches, trigger contacts and ad events, and checks Level7
// together with the HUD it controls. A contact with a bar takes a life at once, then the hurdles
// and the HUD stay off for Level7's t seconds. When that time is over the run either resumes or,
// with no life left, offers a continue, which an ad event then grants or refuses. Tests therefore
// wait in terms of t instead of a fixed number. Each one starts in play, with the opening already
// skipped and two lives.
class BridgeRun : public test::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // This flag is static, so it is cleared before the level is played and again in TearDown.
        // Otherwise a continue left pending by one test could answer an ad event in another.
        SaveMeMenuManager::_SaveMe = false;
        Play(7);
        SkipOpening();
        // A fatal failure in SetUp keeps gtest from running the test body, so no test works on a
        // level that never came into play.
        ASSERT_TRUE(InPlay());
    }
    void TearDown() override {
        SaveMeMenuManager::_SaveMe = false;
        LevelTest::TearDown();
    }
    static Level7& Bridge() { return *Level7::Instance; }
    static GameObject& Hurdle(int n) { return InLevel("Hurdles/Hurdle" + std::to_string(n) + "/Bar"); }
    // True only when every hurdle script and every hurdle collider is enabled. A single one that
    // stays off after a restart turns it false.
    static bool HurdlesMoving() {
        bool moving = true;
        for (const auto& hurdle : Bridge().Hurldes) moving &= hurdle->Enabled();
        for (const auto& volume : Bridge().HurdlesColliders) moving &= volume->Enabled();
        return moving;
    }
    // Counts each icon's own active flag, so the result does not depend on whether a parent is
    // hidden at that moment.
    static int LivesShown() {
        int shown = 0;
        for (const auto& icon : GamePlayManager::Instance->Lives) shown += icon->ActiveSelf() ? 1 : 0;
        return shown;
    }
    static bool HudShown() { return GamePlayManager::Instance->Hud->ActiveSelf(); }
    /// A hurdle hits the heroine, wherever its bar is now (and she is put back at her spawn point).
    void Hit(int n = 1) {
        GameObject& bar = Hurdle(n);
        // A hit switches the hurdle colliders off for the pause, so the bar's is switched on first
        // and the contact counts even then.
        bar.GetComponent<Collider>()->SetEnabled(true);
        Enter(bar);
    }
};

TEST_F(BridgeRun, TheRunButtonReplacesTheJoystickAndTheHeadingIsHeld) {
    GamePlayManager& game = *GamePlayManager::Instance;
    EXPECT_FALSE(game.JoyStick->ActiveSelf());
    EXPECT_FALSE(game.Jump->ActiveSelf());
    EXPECT_TRUE(game.RunButton->ActiveInHierarchy());
    EXPECT_TRUE(game.LivesWedgit->ActiveInHierarchy());
    EXPECT_TRUE(game.TouchToRun->ActiveInHierarchy());
    EXPECT_EQ(LivesShown(), 2);

    // Holding the run button runs her straight along the bridge, the hint hidden meanwhile.
    const Vector3 from = Heroine()->transform.Position();
    // The touch has to land where the button really is, so its centre is taken from the laid-out
    // rectangle. The same finger id and point are used to release it.
    const Vector2 button = game.RunButton->GetComponent<RectTransform>()->WorldRect().center();
    engine->Service<InputState>().TouchDown(0, button);
    Seconds(0.5);
    EXPECT_FALSE(game.TouchToRun->ActiveSelf());
    const Vector3 to = Heroine()->transform.Position();
    EXPECT_GT(to.z - from.z, 1.0f);
    EXPECT_NEAR(to.x, from.x, 0.1f);
    EXPECT_NEAR(Heroine()->transform.EulerAngles().y, Bridge().angle, 0.01f);
    engine->Service<InputState>().TouchUp(0, button);
    Frames(2);
    EXPECT_TRUE(game.TouchToRun->ActiveSelf());
}

TEST_F(BridgeRun, WithTheHurdlesStillTheRunButtonTakesHerStraightOverTheFinishLine) {
    // Stopped and lowered bars cannot touch her, so the run depends on steering alone. The two
    // lives left at the end confirm that nothing hit her.
    for (const auto& hurdle : Bridge().Hurldes) hurdle->SetEnabled(false);
    for (int n = 1; n <= 3; ++n) Hurdle(n).transform.SetLocalPosition({0, -0.6f, 0});  // lowered
    const Vector2 button = GamePlayManager::Instance->RunButton->GetComponent<RectTransform>()->WorldRect().center();
    engine->Service<InputState>().TouchDown(0, button);
    Seconds(8);
    EXPECT_TRUE(GameConstants::LevelWin);
    EXPECT_EQ(Bridge().lives, 2);
    EXPECT_GT(Heroine()->transform.Position().y, -0.2f) << "she stayed on the bridge";
}

TEST_F(BridgeRun, AHitCostsALifeAndPausesTheHurdlesTheSecondOffersSaveMeOnlyWhenTheyRestart) {
    Hit();
    EXPECT_EQ(Bridge().lives, 1);
    EXPECT_EQ(LivesShown(), 1);
    EXPECT_FALSE(HudShown());
    EXPECT_FALSE(HurdlesMoving());
    EXPECT_TRUE(Log::Contains(" Level7.Instance.lives : 1"));
    // Together the two waits stand on either side of t: still paused 0.1 s before it, moving again
    // 0.1 s after it.
    Seconds(Bridge().t - 0.1);
    EXPECT_FALSE(HurdlesMoving());
    Seconds(0.2);
    EXPECT_TRUE(HurdlesMoving());
    EXPECT_TRUE(HudShown());

    // This takes the last life, yet the offer belongs to the restart, so it must be missing now
    // and present once t has passed.
    Hit(2);
    EXPECT_EQ(Bridge().lives, 0);
    EXPECT_EQ(LivesShown(), 0);
    EXPECT_FALSE(Shown("SaveMeMenu(Clone)")) << "not at the moment of the hit";
    Seconds(Bridge().t + 0.1);
    EXPECT_TRUE(Shown("SaveMeMenu(Clone)"));
    EXPECT_TRUE(Bridge().Saveme);
    EXPECT_FALSE(HudShown());
}

TEST_F(BridgeRun, ARewardedContinueResumesWithOneLifeAndALaterLossOffersSaveMeAgain) {
    Hit();
    Seconds(Bridge().t + 0.1);
    // The second hit uses up the last of the two lives, and the wait brings up the offer that the
    // reward then answers with one life.
    Hit();
    Seconds(Bridge().t + 0.1);
    ASSERT_TRUE(Shown("SaveMeMenu(Clone)"));
    SaveMeMenuManager::instance->SaveMe();
    AdController::gaveRewardMethod.Raise();
    Frames(1);
    EXPECT_FALSE(Shown("SaveMeMenu(Clone)"));
    EXPECT_EQ(Bridge().lives, 1);
    EXPECT_EQ(LivesShown(), 1);
    EXPECT_TRUE(HudShown());
    EXPECT_TRUE(HurdlesMoving());
    EXPECT_TRUE(InPlay());

    // Losing the granted life must lead to a new offer, so a continue is not limited to once in a
    // run.
    Hit(3);
    EXPECT_EQ(Bridge().lives, 0);
    Seconds(Bridge().t + 0.1);
    EXPECT_TRUE(Shown("SaveMeMenu(Clone)"));
}

TEST_F(BridgeRun, ACancelledContinueFailsTheRun) {
    Hit();
    Seconds(Bridge().t + 0.1);
    Hit();
    Seconds(Bridge().t + 0.1);
    SaveMeMenuManager::instance->SaveMe();
    // The refusal needs no timeout: two frames later the offer has closed and the run has ended as
    // failed.
    AdController::cancelRewardedAdMethod.Raise();
    Frames(2);
    EXPECT_FALSE(Shown("SaveMeMenu(Clone)"));
    ASSERT_TRUE(Shown("LevelComplete(Clone)"));
    EXPECT_EQ(At("LevelComplete(Clone)/Title").GetComponent<Text>()->text, "ACTIVITY FAILED");
    EXPECT_EQ(GameConstants::GetCoins(), 5);
}

TEST_F(BridgeRun, AHitPutsHerBackAtTheLastCheckpointPassed) {
    GameObject& checkpoint = InLevel("Checkpoints/Checkpoint2");
    Enter(checkpoint);
    // Passing a checkpoint only moves the spawn point. The hit below is what puts her there.
    EXPECT_EQ(ThirdPersonGameController::Instance->spawnPoint.Get(), &checkpoint.transform);
    GameObject& bar = Hurdle(3);
    Enter(bar);
    EXPECT_EQ(Bridge().lives, 1);
    const Vector3 at = Heroine()->transform.Position();
    // Compared along and across the bridge with half a unit of tolerance. Height is left out.
    EXPECT_NEAR(at.z, checkpoint.transform.Position().z, 0.5f);
    EXPECT_NEAR(at.x, checkpoint.transform.Position().x, 0.5f);
}

TEST_F(BridgeRun, TheFinishWinsButTheRunGoesOnUntilTheDogArrivesThenEveryTriggerIsIgnored) {
    Enter(InLevel("Destinations/Finish/Trigger"));
    EXPECT_TRUE(GameConstants::LevelWin);
    EXPECT_TRUE(Bridge().GotoPlayer);
    EXPECT_FALSE(HudShown());
    // Winning does not end the crossing by itself. The state is unchanged, which is why the next
    // hit still takes a life, from 2 to 1.
    EXPECT_EQ(Bridge().CurrentState, Level7::states::CrossBridge);
    Hit();
    EXPECT_EQ(Bridge().lives, 1) << "a hurdle still hits before the dog arrives";

    // The dog arrives.
    Bridge().CurrentState = Level7::states::MeetPet;
    // Called directly, with the state already set to MeetPet, in place of waiting for the dog to
    // walk up.
    Bridge().LevelCompleted();
    EXPECT_FALSE(InPlay());
    EXPECT_FALSE(Shown(Level().Name() + "/Dog"));
    EXPECT_TRUE(Shown(Level().Name() + "/ClosingCutscene"));
    // Made active again so that the contacts below have a heroine to act on. Lives and spawn point
    // must then stay put because the level has ended, and not because she is absent.
    Heroine()->SetActive(true);
    Hit(2);
    Enter(InLevel("Checkpoints/Checkpoint1"));
    EXPECT_EQ(Bridge().lives, 1);
    EXPECT_NE(ThirdPersonGameController::Instance->spawnPoint.Get(), &InLevel("Checkpoints/Checkpoint1").transform);
}

}  // namespace
}  // namespace kiko
