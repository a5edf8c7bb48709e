// The level scripts' triggers: the shared rules (the heroine only; the beacon stops even when the
// state does not match), the first level's tutorial, the robber's and the pet's home triggers, the
// doors opened by the field levels, and a level of an earlier visit counting as absent.

#include "LevelTest.h"

#include "game/LevelCompleteManager.h"
#include "levels/DogAI.h"
#include "levels/Level10.h"
#include "levels/Level7.h"
#include "levels/Level8.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "shared/GameConstants.h"
#include "story/TutorialManager.h"

namespace kiko {
namespace {

using Tutorial = TutorialManager::TutorialStates;

// Plays real levels and checks what their triggers do: a test enters a level with Play, usually
// skips the opening cutscene, then brings the heroine to a goal with WalkTo or drops her into its
// volume with Enter. The outcome is read from scene objects, the level's static instance and the
// HUD. Paths are resolved under the level now loaded, so Play has to come before any lookup, and a
// second Play in one test changes what the same path names.
class LevelScripts : public test::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The tutorial state is static and outlives a scene. Setting it here as well as in
        // TearDown keeps a test that ended at Map from deciding where the next one starts.
        TutorialManager::CurrentState = Tutorial::Joystick;
    }
    void TearDown() override {
        TutorialManager::CurrentState = Tutorial::Joystick;
        LevelTest::TearDown();
    }
    static bool Beaconing(const std::string& destination) {
        return InLevel(destination).GetComponent<ParticleSystem>()->isPlaying();
    }
    // Reads the state in the hierarchy, so an object also counts as not shown when one of its
    // parents is inactive.
    static bool Shown(const std::string& path) { return InLevel(path).ActiveInHierarchy(); }
};

TEST_F(LevelScripts, OnlyTheHeroineReachesAGoalAndTheWrongStateOnlyStopsTheBeacon) {
    Play(10);
    SkipOpening();
    GameObject& trigger = InLevel("Destinations/Phone/Trigger");
    ASSERT_TRUE(Beaconing("Destinations/Phone"));

    // The ball gets a collider and a rigidbody so the physics can report it to the trigger at all.
    // Gravity is off because it has to stay inside the volume for the three frames.
    GameObject& ball = GameObject::Create("Ball");
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>().SetUseGravity(false);
    ball.transform.SetPosition(trigger.transform.TransformPoint({0, 1, 0}));
    Frames(3);
    EXPECT_TRUE(Beaconing("Destinations/Phone")) << "not the heroine";

    // The state is moved past the search before she arrives, so the trigger meets her in a state
    // it does not match: the beacon goes out, but the level neither ends nor starts its closing
    // cutscene.
    Level10::instance->CurrentState = Level10::State::PhoneFound;
    Enter(trigger);
    EXPECT_FALSE(Beaconing("Destinations/Phone"));
    EXPECT_TRUE(InPlay());
    EXPECT_FALSE(Shown("ClosingCutscene"));
}

TEST_F(LevelScripts, TheTutorialRunsOnFirstPlayAndIsStoredAsDoneAtTheShelter) {
    // The rest depends on a stored flag of 0. Finishing the level turns it to 1, and the second
    // Play(0) below then shows the plain objective without the tutorial.
    ASSERT_EQ(GameConstants::IsTutorial(), 0);
    Play(0);
    EXPECT_TRUE(Shown("TuorialManager"));
    SkipOpening();

    // The shelter waits for the tutorial: walking over it ends nothing.
    EXPECT_TRUE(WalkTo(InLevel("Destinations/Shelter")));
    EXPECT_TRUE(InPlay());
    EXPECT_EQ(TutorialManager::CurrentState, Tutorial::Joystick);

    EXPECT_TRUE(WalkTo(InLevel("TuorialManager/JoystickSpot")));
    EXPECT_EQ(TutorialManager::CurrentState, Tutorial::Jump);
    EXPECT_FALSE(Shown("TuorialManager/JoystickSpot"));
    EXPECT_TRUE(InPlay());
    ThirdPersonGameController::Instance->Jump();
    Seconds(0.3);
    EXPECT_EQ(TutorialManager::CurrentState, Tutorial::Map);
    Seconds(1);
    EXPECT_TRUE(Shown("Destinations/Shelter"));

    EXPECT_TRUE(WalkTo(InLevel("Destinations/Shelter")));
    EXPECT_FALSE(InPlay());
    EXPECT_TRUE(Shown("ClosingCutscene"));
    EXPECT_FALSE(GamePlayManager::Instance->Hud->ActiveSelf());
    EXPECT_EQ(GameConstants::IsTutorial(), 1);
    EXPECT_EQ(GameObject::Find("WaitForAd(Clone)"), nullptr) << "no ad break in this level";
    Seconds(4.1);
    EXPECT_NE(GameObject::Find("LevelComplete(Clone)"), nullptr);

    Play(0);
    EXPECT_EQ(Objective(), "GO TO THE SHELTER");
    EXPECT_FALSE(Shown("TuorialManager"));
}

TEST_F(LevelScripts, TheRobbersHomeTriggerActsOnceAndTheChaseBegins4sLater) {
    Play(8);
    SkipOpening();
    GameObject& home = InLevel("Destinations/Home/Trigger");
    Enter(home);
    Level8& level = *Level8::Instance;
    EXPECT_TRUE(level.Robber->ActiveSelf());
    EXPECT_TRUE(GamePlayManager::Instance->Hud->ActiveSelf());
    EXPECT_NEAR(Heroine()->transform.EulerAngles().y, 180, 0.5);

    // She is turned to 90 by hand because the first arrival left her at 180. If the trigger acted
    // again, her heading would jump back to 180.
    Heroine()->transform.SetEulerAngles({0, 90, 0});
    Leave();
    Enter(home);
    EXPECT_NEAR(Heroine()->transform.EulerAngles().y, 90, 0.5) << "the second arrival changes nothing";
    EXPECT_EQ(level.CurrentState, Level8::States::ReachHome);

    // The delay runs from the first arrival. Only nine frames have passed since then (three each
    // for Enter, Leave and Enter), so the state was still ReachHome above, and four more seconds
    // take it past the change.
    Seconds(4);
    EXPECT_EQ(level.CurrentState, Level8::States::FindRobber);
    EXPECT_FALSE(Shown("Destinations/Home"));
    EXPECT_EQ(Objective(), "CHASE THE ROBBER BEFORE HE GETS AWAY.");
    EXPECT_TRUE(InPlay());
}

TEST_F(LevelScripts, ThePetsHomeTriggerWaitsUntilThePetIsFound) {
    Play(3);
    SkipOpening();
    InLevel("Destinations/Home").SetActive(true);  // as finding the pet does
    GameObject& home = InLevel("Destinations/Home/Trigger");
    Enter(home);
    EXPECT_TRUE(InPlay());
    EXPECT_FALSE(Shown("ClosingCutscene"));
    EXPECT_FALSE(Beaconing("Destinations/Home"));

    InLevel("Dog").GetComponent<DogAI>()->Currentstate = DogAI::States::FoundBythePlayer;
    auto* camera = GamePlayManager::Instance->TPSCam2->GetComponent<ThirdPersonCamera>();
    // Locked by hand, so the unlocked camera checked below can only come from the level's ending.
    camera->lockCamera = true;
    // She already stands in the volume. Moving her out first makes the next Enter a new arrival
    // for the trigger.
    Leave();
    Enter(home);
    EXPECT_FALSE(InPlay());
    EXPECT_TRUE(Shown("ClosingCutscene"));
    EXPECT_FALSE(InLevel("Dog").ActiveSelf());
    EXPECT_FALSE(camera->lockCamera);
    EXPECT_EQ(GameObject::Find("WaitForAd(Clone)"), nullptr) << "no ad break at this goal";
}

TEST_F(LevelScripts, TheFieldLevelsOpenTheDoors) {
    Play(15);
    EXPECT_FALSE(GamePlayManager::Instance->Door->ActiveSelf());
    Play(12);
    EXPECT_FALSE(GamePlayManager::Instance->Door->ActiveSelf());
    Play(2);
    EXPECT_TRUE(GamePlayManager::Instance->Door->ActiveSelf());
}

TEST_F(LevelScripts, ABridgeRunOfAnEarlierVisitCountsAsAbsent) {
    Play(7);
    // Without this the later check that the instance is gone would prove nothing, since it would
    // also pass if the level had never registered.
    ASSERT_TRUE(Level7::Instance);
    Open(MenuManager::Instance->LevelComplete);
    EXPECT_EQ(LevelCompleteManager::Instancce->Header->text, "ACTIVITY FAILED") << "the run was not finished";

    Play(10);
    // The static reference has to read as empty once its scene is replaced. Otherwise the
    // unfinished bridge run could still turn this level's header into the failed one.
    EXPECT_FALSE(Level7::Instance);
    SkipOpening();
    EXPECT_TRUE(WalkTo(InLevel("Destinations/Phone")));
    EXPECT_NE(GameObject::Find("WaitForAd(Clone)"), nullptr) << "the ad break";
    Seconds(7);
    ASSERT_NE(LevelCompleteManager::Instancce.Get(), nullptr);
    EXPECT_EQ(LevelCompleteManager::Instancce->Header->text, "ACTIVITY COMPLETED");
}

}  // namespace
}  // namespace kiko
