// Cutscene completion: the opening cutscene's end hands over to free play (per level), the
// loading overlay goes 0.125 s later, a skipped cutscene ends once, and the closing cutscene's
// end opens the level-complete menu.

#include "GameTest.h"

#include "ads/AdConstants.h"
#include "game/GamePlayManager.h"
#include "game/MenuManager.h"
#include "platform/anim/Timeline.h"
#include "shared/GameConstants.h"
#include "story/LevelEndCutsceneCompleted.h"
#include "story/TimelineCompleted.h"

namespace kiko {
namespace {

// Tests what follows when a cutscene ends, by driving the end components in a live gameplay scene.
// Play prepares a level, MakeEnd builds an opening end, and a test then fires it, either by
// calling DoStuff or through a timeline's onEnd. The results are read from shared state: the ad
// state, the HUD, the spawned player, objects tagged Loading and the log. Play must come first,
// since it enters the scene these checks look into.
class Cutscenes : public test::GameTest {
protected:
    /// Boots the loading scene (for the menu spawner), then enters the gameplay scene on `level`.
    /// The tests make their own cutscenes, so the level's template (with its own) goes.
    void Play(int level) {
        // The level is set before scene 2 is entered; the frame then run comes before the search
        // for the level's clone by name.
        engine->LoadSceneNow(0);
        GameConstants::SetLevels(level);
        EnterScene(2);
        Frames(1);
        DestroyImmediate(GameObject::Find(MenuManager::Instance->Levels.at(static_cast<std::size_t>(level)) + "(Clone)"));
    }
    /// The opening cutscene's end object, inactive, switching `on` on and `off` off.
    static TimelineCompleted& MakeEnd(GameObject& on, GameObject& off) {
        // No test here activates this object, so DoStuff runs only when called directly or from a
        // timeline.
        GameObject& end = GameObject::Create("OpeningEnd");
        end.SetActive(false);
        auto& completed = end.AddComponent<TimelineCompleted>();
        completed.TurnedOn = {&on};
        completed.TurnedOff = {&off};
        return completed;
    }
    static bool Spawned() {
        // The controller is tested first, so a scene without one reads as not spawned instead of
        // dereferencing null.
        const auto& controller = ThirdPersonGameController::Instance;
        return controller && controller->currentPlayer;
    }
};

struct Handover {
    int level;
    // Whether the ad state must read OnPlaying after the end.
    bool interstitial;
    // Whether the HUD must be active and a player spawned.
    bool freePlay;
};

class OpeningCutscene : public Cutscenes, public ::testing::WithParamInterface<Handover> {};

TEST_P(OpeningCutscene, EndingHandsOverToFreePlayByLevel) {
    const Handover c = GetParam();
    Play(c.level);
    GameObject& prop = GameObject::Create("Prop");
    prop.SetActive(false);
    GameObject& cutsceneCamera = GameObject::Create("CutsceneCamera");
    // Starting from another state makes OnPlaying proof that the handover set it; level 9 must
    // leave it unset.
    AdConstants::currentState = AdConstants::States::OnGameOver;

    MakeEnd(prop, cutsceneCamera).DoStuff();
    EXPECT_EQ(AdConstants::currentState == AdConstants::States::OnPlaying, c.interstitial);
    EXPECT_EQ(GamePlayManager::Instance->Hud->ActiveSelf(), c.freePlay);
    EXPECT_EQ(Spawned(), c.freePlay);
    EXPECT_TRUE(prop.ActiveSelf());
    ASSERT_NE(GameObject::FindWithTag("Loading"), nullptr) << "the loading overlay shows";

    // 0.1 s falls short of the 0.125 s delay, and the next 0.05 s brings the total to 0.15 s, just
    // past it.
    Seconds(0.1);
    EXPECT_TRUE(cutsceneCamera.ActiveSelf());
    EXPECT_NE(GameObject::FindWithTag("Loading"), nullptr);
    Seconds(0.05);
    EXPECT_FALSE(cutsceneCamera.ActiveSelf());
    EXPECT_EQ(GameObject::FindWithTag("Loading"), nullptr);
}

// The level names each case, such as Level3, so a level can be listed only once.
INSTANTIATE_TEST_SUITE_P(Levels, OpeningCutscene,
                         ::testing::Values(Handover{3, true, true}, Handover{9, false, false}, Handover{5, true, false},
                                           Handover{19, true, false}),
                         [](const auto& param) { return "Level" + std::to_string(param.param.level); });

TEST_F(Cutscenes, ASkippedOpeningCutsceneEndsOnce) {
    Play(3);
    GameObject& prop = GameObject::Create("Prop");
    GameObject& cutsceneCamera = GameObject::Create("CutsceneCamera");
    TimelineCompleted& end = MakeEnd(prop, cutsceneCamera);
    auto& timeline = GameObject::Create("Opening").AddComponent<Timeline>();
    timeline.length = 6;
    timeline.onEnd.calls.push_back({&end, end.Type().FindMethod("DoStuff"), {}});
    timeline.Play();
    Seconds(1);
    timeline.Skip();
    timeline.Skip();
    // With the second before the skip this makes 8 s, past the 6 s length, so a second end at the
    // natural finish would be counted too.
    Seconds(7);
    EXPECT_EQ(CountLogged("Menu Name : Loading"), 1);
    EXPECT_TRUE(Spawned());
    EXPECT_EQ(GameObject::FindWithTag("Loading"), nullptr);
}

TEST_F(Cutscenes, TheClosingCutscenesEndOpensLevelCompleteEvenWithItsSkipButtonGone) {
    Play(3);
    for (const bool buttonGone : {false, true}) {
        SCOPED_TRACE(buttonGone ? "skip button gone" : "skip button there");
        GameObject& skip = GameObject::Create("Skip");
        GameObject& end = GameObject::Create("ClosingEnd");
        end.SetActive(false);
        end.AddComponent<LevelEndCutsceneCompleted>().SkipInLevelComplete = &skip;
        // The component already holds the button's address, so it meets a destroyed object when
        // activated.
        if (buttonGone) DestroyImmediate(&skip);
        end.SetActive(true);
        if (!buttonGone) {
            EXPECT_FALSE(skip.ActiveSelf());
        }
        GameObject* menu = GameObject::Find("LevelComplete(Clone)");
        ASSERT_NE(menu, nullptr);
        // The menu goes before the next round, whose search could otherwise find this one; the
        // frame lets the destruction take effect.
        Destroy(menu);
        Destroy(end);
        Frames(1);
    }
}

}  // namespace
}  // namespace kiko
