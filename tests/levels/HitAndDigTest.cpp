// The hit-and-dig panel and its three levels: the taps by zone and level, the marker's sweep, the
// apple tree's stage with the apples falling and the pickup, the destinations' collisions in the
// later states, a progress overshooting 1, the locked door with its knock, and the treasure.

#include "LevelTest.h"

#include "game/PlayerManager.h"
#include "levels/Level2.h"
#include "levels/Level2CollissionManager.h"
#include "levels/Level2HudController.h"
#include "levels/Level3.h"
#include "levels/Level6.h"
#include "motion/MapMarker.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"

#include <cmath>
#include <vector>

namespace kiko {
namespace {

// Level indices as Play takes them. They do not line up with the class names: index 1 runs Level2
// and index 2 runs Level3, yet index 6 runs Level6.
constexpr int kTree = 1;
constexpr int kKey = 2;
constexpr int kTreasure = 6;

// The three levels share one panel, reached through the game manager. Tests of the panel alone
// jump to its stage with AtStage; those of a whole level walk the heroine there, so that the
// arrival is covered too.
class HitAndDig : public test::LevelTest {
protected:
    void TearDown() override {
        // This state is static and would outlive the test, unlike the states of Level3 and Level6,
        // which are reached through their instances.
        Level2::CurrentState = Level2::Level2State::FindTree;
        LevelTest::TearDown();
    }
    [[nodiscard]] static Level2HudController& Panel() {
        return *GamePlayManager::Instance->PluckFruitController->GetComponent<Level2HudController>();
    }
    [[nodiscard]] static Animator& HeroineAnimator() { return *Heroine()->GetComponent<Animator>(); }
    [[nodiscard]] static float Progress() { return Panel().HitsRequired->fillAmount(); }
    [[nodiscard]] static bool ButtonShown() { return Panel().HitButton->ActiveInHierarchy(); }
    /// The level `index` in play with its panel up at its hitting or digging stage.
    void AtStage(int index) {
        // The level must be in play before its instance is used, and the state is set before the
        // panel is shown, so that the panel comes up already in its stage. The one frame at the
        // end lets it run once.
        Play(index);
        SkipOpening();
        if (index == kTree) Level2::CurrentState = Level2::Level2State::PluckFruit;
        if (index == kKey) Level3::Instance->CurrentState = Level3::Level3States::FindKey;
        if (index == kTreasure) Level6::Instance->CurrentState = Level6::States::DigTressure;
        GamePlayManager::Instance->PluckFruitController->SetActive(true);
        Frames(1);
    }
    /// A tap of the hit button with the marker at `marker`.
    static void Tap(float marker) {
        // Marker and click come with no frame between, so the sweep cannot move the value. A
        // failed assertion here only leaves this helper; the calling test is marked as failed but
        // runs on.
        Panel().HitTime->SetValue(marker);
        ASSERT_TRUE(Panel().HitButton->GetComponent<Button>()->Click());
    }
    /// Runs out the ad break the level opened, until game time moves again.
    void PastTheAdBreak() {
        Seconds(2.5);
        ASSERT_EQ(Time::timeScale(), 1);
    }
    static bool Beaconing(const std::string& destination) {
        return InLevel(destination).GetComponent<ParticleSystem>()->isPlaying();
    }
    static bool Marked(const std::string& destination) {
        // Either a cleared flag or a size of 0 counts as unmarked, so a false result does not tell
        // which of the two hid the marker.
        const auto* marker = InLevel(destination).GetComponent<MapMarker>();
        return marker->isActive && marker->markerSize > 0;
    }
};

struct TapCase {
    int level;
    float marker;
    float progress;      // added by the tap
    const char* stroke;  // the animator's bool the tap sets, "" for none
    double wait;         // until the button comes back
};

class Taps : public HitAndDig, public ::testing::WithParamInterface<TapCase> {};

// Even a tap that adds nothing hides the button and the marker. The wait is bracketed by 0.05 s on
// each side: for 2.75 s the button is still gone at 2.70 s and back at 2.80 s.
TEST_P(Taps, AddByZoneAndLevelAndBringTheButtonBackAfterTheirWait) {
    const TapCase c = GetParam();
    AtStage(c.level);
    Tap(c.marker);
    EXPECT_FLOAT_EQ(Progress(), c.progress);
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(Panel().HitTime->gameObject().ActiveSelf());
    for (const char* stroke : {"Hit", "Dig"})
        EXPECT_EQ(HeroineAnimator().GetBool(stroke), std::string(stroke) == c.stroke) << stroke;
    if (c.wait > 0) {
        Seconds(c.wait - 0.05);
        EXPECT_FALSE(ButtonShown());
        Seconds(0.1);
    } else {
        Frames(1);  // a zero wait: the next frame
    }
    EXPECT_TRUE(ButtonShown());
    EXPECT_FALSE(Panel().Hit);
    EXPECT_FALSE(HeroineAnimator().GetBool("Hit"));
    EXPECT_FALSE(HeroineAnimator().GetBool("Dig"));
}

INSTANTIATE_TEST_SUITE_P(
    Panel, Taps,
    ::testing::Values(TapCase{kTree, 0.5f, 0.5f, "Hit", 2.75}, TapCase{kTree, 0.2f, 0.3f, "Hit", 1},
                      TapCase{kTree, 0.8f, 0.3f, "Hit", 1}, TapCase{kKey, 0.45f, 0.5f, "Dig", 1},
                      TapCase{kKey, 0.7f, 0.3f, "Dig", 1}, TapCase{kTreasure, 0.55f, 0.3f, "Dig", 1},
                      TapCase{kTreasure, 0.1f, 0.1f, "Dig", 1}, TapCase{kTree, 0.4f, 0, "", 0},
                      TapCase{kTree, 0.6f, 0, "", 0}, TapCase{kKey, 0.4f, 0, "", 0},
                      TapCase{kTreasure, 0.6f, 0, "", 0}),
    [](const auto& test) {
        // Adding 0.5 before the cut to int rounds the number, so 0.55 gives "Level6At55" even if
        // the float product falls just below 55.
        return "Level" + std::to_string(test.param.level) + "At" +
               std::to_string(static_cast<int>(test.param.marker * 100 + 0.5f));
    });

TEST_F(HitAndDig, TheMarkerSweepsOnlyAtTheStageAndNotWhileATapPlays) {
    AtStage(kTree);
    Slider& bar = *Panel().HitTime;
    Seconds(1);
    EXPECT_NEAR(bar.value(), 0.5f, 0.02f) << "half a bar a second";
    // Two seconds at half a bar a second would make a full bar, so a value below 0.95 with
    // `increase` cleared means the marker is already on its way back.
    Seconds(1);
    EXPECT_LT(bar.value(), 0.95f) << "it turned at the top";
    EXPECT_FALSE(Panel().increase);

    Tap(0.3f);
    // This tap's wait is 1 s: the marker is checked at 0.9 s, still frozen, and at 1.1 s, moving
    // again.
    Seconds(0.9);
    EXPECT_FLOAT_EQ(bar.value(), 0.3f) << "frozen while the stroke plays";
    Seconds(0.2);
    EXPECT_NE(bar.value(), 0.3f) << "moving again once the button is back";

    // The panel stays up here and only the state changes, so it is the state that stops the
    // marker.
    Level2::CurrentState = Level2::Level2State::PickFruits;
    const float held = bar.value();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(bar.value(), held) << "past the stage";
}

struct OvershootCase {
    std::vector<float> taps;
    bool complete;
};

class Overshoot : public HitAndDig, public ::testing::WithParamInterface<OvershootCase> {};

// For the key, a middle tap adds 0.5 and an outer one 0.3. Three taps of 0.5, 0.3 and 0.3 pass 1
// without ever equalling it, so completion cannot depend on an exact 1.
TEST_P(Overshoot, AFullOrOverfullBarCompletesTheKeysDigging) {
    AtStage(kKey);
    for (float marker : GetParam().taps) {
        Tap(marker);
        // Outlasts the 1 s wait, so that the button is back for the next tap and the last tap has
        // taken effect before the checks.
        Seconds(1.05);
    }
    EXPECT_EQ(Level3::Instance->CurrentState == Level3::Level3States::ReachHome, GetParam().complete);
    EXPECT_EQ(PlayerManager::Instance->key->ActiveSelf(), GetParam().complete);
    EXPECT_EQ(ButtonShown(), !GetParam().complete);
}

INSTANTIATE_TEST_SUITE_P(Panel, Overshoot,
                         ::testing::Values(OvershootCase{{0.5f, 0.5f}, true},             // exactly 1
                                           OvershootCase{{0.5f, 0.2f, 0.2f}, true},       // 1.1
                                           OvershootCase{{0.2f, 0.2f, 0.2f}, false}));  // 0.9

TEST_F(HitAndDig, TheTreeWalkedToStartsTheStageAndTwoGoodTapsDropTheApplesOneByOne) {
    Play(kTree);
    SkipOpening();
    // Arriving on foot has to do what AtStage sets by hand, and also swap the camera, hide the
    // HUD, hand her the bat and turn her to the tree.
    ASSERT_TRUE(WalkTo(InLevel("Destinations/Tree")));
    EXPECT_TRUE(InPlay());
    EXPECT_EQ(Level2::CurrentState, Level2::Level2State::PluckFruit);
    EXPECT_NE(GameObject::Find("WaitForAd(Clone)"), nullptr) << "the ad break";
    GamePlayManager& game = *GamePlayManager::Instance;
    EXPECT_FALSE(game.Hud->ActiveSelf());
    EXPECT_TRUE(game.PluckFruitController->ActiveSelf());
    EXPECT_TRUE(game.TPSCam4->ActiveSelf());
    EXPECT_FALSE(game.TPSCam2->ActiveSelf());
    EXPECT_TRUE(PlayerManager::Instance->Level2Bat->ActiveSelf());
    EXPECT_FALSE(InLevel("Destinations/Tree/Trunk").GetComponent<Collider>()->Enabled());
    EXPECT_FALSE(Marked("Destinations/Tree"));
    EXPECT_FALSE(Beaconing("Destinations/Tree"));
    const Vector3 at = Heroine()->transform.Position();
    const Vector3 trunk = InLevel("Destinations/Tree").transform.Position();
    // Only the distance along the ground counts; the heights of the two positions are left out.
    EXPECT_LT(glm::length(Vector2(at.x - trunk.x, at.z - trunk.z)), 1.2f) << "she stands at the trunk";
    const Vector3 facing = Heroine()->transform.Forward();
    // A dot product above 0.95 means she faces the trunk to within about 18 degrees.
    EXPECT_GT(glm::dot(glm::normalize(Vector2(trunk.x - at.x, trunk.z - at.z)), Vector2(facing.x, facing.z)), 0.95f);
    PastTheAdBreak();

    // The hold: a walk asked for now goes nowhere.
    Heroine()->GetComponent<ThirdPersonController>()->SetDestination(at + Vector3(5, 0, 5));
    Seconds(0.5);
    EXPECT_LT(glm::length(Heroine()->transform.Position() - at), 0.1f);

    Tap(0.5f);
    Seconds(0.6);
    EXPECT_TRUE(InLevel("Tree").GetComponent<Animator>()->GetCurrentAnimatorStateInfo().IsName("TreeShake"))
        << "the stroke shakes the tree";
    // Together with the 0.6 s above this makes 2.8 s, just past the good tap's 2.75 s, so the
    // button can be clicked again. The second tap brings the bar to 0.5 + 0.5 = 1.
    Seconds(2.2);
    Tap(0.5f);
    Seconds(2.75);
    EXPECT_EQ(Level2::CurrentState, Level2::Level2State::PickFruits);
    EXPECT_FALSE(ButtonShown());
    EXPECT_TRUE(game.TPSCam2->ActiveSelf());
    EXPECT_FALSE(game.TPSCam4->ActiveSelf());
    EXPECT_TRUE(PlayerManager::Instance->Level2Apple->ActiveSelf());
    EXPECT_FALSE(PlayerManager::Instance->Level2Bat->ActiveSelf());

    // A copy of the list, so the checks below keep the same three apples whatever the level does
    // with its own.
    const std::vector<Ref<Rigidbody>> apples = Level2::Instance->ApplesOnTree;
    ASSERT_EQ(apples.size(), 3U);
    const auto falling = [&] {
        std::size_t n = 0;
        for (const Ref<Rigidbody>& apple : apples) n += apple->useGravity();
        return n;
    };
    // The first apple is already falling when the stage changes, the second follows at 0.2 s and
    // the third at 0.4 s. The loop ends at 0.6 s, when the last apple's own 0.2 s is over.
    for (std::size_t n = 1; n <= apples.size(); ++n) {
        EXPECT_EQ(falling(), n) << "one apple each 0.2 s";
        Seconds(0.2);
    }
    // Counted from the stage change, this is 1.55 s and the next check 1.65 s, on either side of
    // the 1.6 s at which the pickup is due.
    Seconds(0.95);
    EXPECT_EQ(Level2::CurrentState, Level2::Level2State::PickFruits) << "1 s after the last apple's 0.2 s";
    Seconds(0.1);
    EXPECT_EQ(Level2::CurrentState, Level2::Level2State::ReachHome);
    EXPECT_EQ(Objective(), "LETS GO BACK TO THE SHELTER");
    EXPECT_TRUE(HeroineAnimator().GetBool("Pick"));
    for (const Ref<Rigidbody>& apple : apples) {
        EXPECT_NEAR(apple->transform().Position().y, 0.15f, 0.05f) << "on the ground";
        EXPECT_LT(glm::length(apple->velocity()), 0.05f);
    }
    Seconds(1.5);
    EXPECT_TRUE(PlayerManager::Instance->Level2AppleInHand->ActiveSelf());
    EXPECT_FALSE(PlayerManager::Instance->Level2Apple->ActiveSelf());
    EXPECT_FALSE(HeroineAnimator().GetBool("Pick"));
    Seconds(1.5);
    EXPECT_FALSE(game.PluckFruitController->ActiveSelf());
    EXPECT_TRUE(InLevel("Destinations/Shelter").ActiveSelf());
    EXPECT_EQ(HeroineAnimator().GetFloat("MoveSet_ID"), 0);

    EXPECT_TRUE(game.Hud->ActiveSelf()) << "the controls are back for the walk";
    EXPECT_TRUE(WalkTo(InLevel("Destinations/Shelter")));
    EXPECT_FALSE(game.Hud->ActiveSelf());
    EXPECT_FALSE(InLevel("Destinations/Shelter").ActiveSelf());
    // The level ends 1 s after she arrives: still in play at 0.9 s, over at 1.1 s.
    Seconds(0.9);
    EXPECT_TRUE(InPlay());
    Seconds(0.2);
    EXPECT_FALSE(InPlay());
    EXPECT_TRUE(InLevel("ClosingCutscene").ActiveSelf());
}

class LaterCollision : public HitAndDig, public ::testing::WithParamInterface<Level2::Level2State> {};

// The shelter is switched on and the collision built by hand, so the handler can be called in
// states where the level has not yet opened the shelter itself.
TEST_P(LaterCollision, OnlyHidesTheMarkerStopsTheBeaconAndTheWalk) {
    Play(kTree);
    SkipOpening();
    InLevel("Destinations/Shelter").SetActive(true);
    Level2::CurrentState = GetParam();
    // Set to walking speed first, so that the 0 expected below can only come from the collision.
    HeroineAnimator().SetFloat("InputMagnitude", 1);
    GameObject& doorstep = InLevel("Destinations/Shelter/Doorstep");
    Collision collision;
    collision.gameObject = Heroine();
    collision.collider = Heroine()->GetComponent<Collider>();
    collision.contacts.push_back({doorstep.transform.Position(), {0, 0, -1}, nullptr, collision.collider});
    doorstep.GetComponent<Level2CollissionManager>()->OnCollisionEnter(collision);

    EXPECT_FALSE(Marked("Destinations/Shelter"));
    EXPECT_FALSE(Beaconing("Destinations/Shelter"));
    EXPECT_EQ(HeroineAnimator().GetFloat("InputMagnitude"), 0);
    EXPECT_EQ(Level2::CurrentState, GetParam());
    EXPECT_TRUE(GamePlayManager::Instance->Hud->ActiveSelf());
    EXPECT_TRUE(InLevel("Destinations/Shelter").ActiveSelf());
    EXPECT_EQ(GameObject::Find("WaitForAd(Clone)"), nullptr);
    // Longer than the 1 s in which a real arrival home ends the level, so a delayed ending would
    // show here.
    Seconds(1.5);
    EXPECT_TRUE(InPlay());
    EXPECT_FALSE(InLevel("ClosingCutscene").ActiveSelf());
}

// Only the two middle states: in FindTree and ReachHome an arrival moves the level on, as the walk
// through the whole level shows.
INSTANTIATE_TEST_SUITE_P(Level2, LaterCollision,
                         ::testing::Values(Level2::Level2State::PluckFruit, Level2::Level2State::PickFruits),
                         [](const auto& test) { return std::string(EnumName(test.param)); });

TEST_F(HitAndDig, TheDoorIsLockedAtFirstTheKeyIsDugOutAndTheSecondArrivalOpensIt) {
    Play(kKey);
    SkipOpening();
    GamePlayManager& game = *GamePlayManager::Instance;
    auto& camera = *game.TPSCam2->GetComponent<ThirdPersonCamera>();
    ASSERT_TRUE(WalkTo(InLevel("Destinations/Home")));
    const Transform& spot = InLevel("DoorOpeningPosition").transform;
    EXPECT_LT(glm::length(Heroine()->transform.Position() - spot.Position()), 0.1f);
    EXPECT_TRUE(HeroineAnimator().GetBool("OpenDoor"));
    // This value tells the two arrivals apart: 0.5 for the knock on the locked door, 1 when the
    // key opens it.
    EXPECT_FLOAT_EQ(HeroineAnimator().GetFloat("PerfactHit"), 0.5f);
    EXPECT_NE(GameObject::Find("WaitForAd(Clone)"), nullptr);

    // Held through the knock: the HUD is hidden, the camera locked, and a walk goes nowhere.
    Heroine()->GetComponent<ThirdPersonController>()->SetDestination(spot.Position() + Vector3(-6, 0, -6));
    // Polls in steps of 0.1 s, as the length of the knock is not fixed here. The break comes
    // before the checks because the HUD and camera are released once the new objective shows; the
    // assertion after the loop catches a knock that did not end within 6 s.
    for (double t = 0; t < 6; t += 0.1) {
        Seconds(0.1);
        if (Objective() == "IT IS LOCKED. DIG OUT THE KEY NOW.") break;
        EXPECT_FALSE(game.Hud->ActiveSelf());
        EXPECT_TRUE(camera.lockCamera);
        EXPECT_LT(glm::length(Heroine()->transform.Position() - spot.Position()), 0.1f);
    }
    ASSERT_EQ(Objective(), "IT IS LOCKED. DIG OUT THE KEY NOW.");
    EXPECT_FALSE(camera.lockCamera);
    EXPECT_TRUE(game.Hud->ActiveSelf());
    EXPECT_FALSE(HeroineAnimator().GetBool("OpenDoor"));
    EXPECT_EQ(Level3::Instance->CurrentState, Level3::Level3States::FindKey);
    EXPECT_TRUE(InLevel("Destinations/Key").ActiveSelf());
    EXPECT_FALSE(Marked("Destinations/Home"));
    EXPECT_FALSE(InLevel("ClosingCutscene").ActiveSelf()) << "the first arrival never ends the level";

    // The locked door blocks the doorway; its disabled trigger does not fire again.
    GameObject& inside = GameObject::Create("Inside");
    // A point 2.5 beyond the door along z. She must fail to reach it and still be on the near
    // side, at a smaller z than the door.
    inside.transform.SetPosition(game.Door->transform.Position() + Vector3(1, 0, 2.5f));
    EXPECT_FALSE(WalkTo(inside, 3));
    EXPECT_LT(Heroine()->transform.Position().z, game.Door->transform.Position().z);
    // Enters the trigger directly, without a walk, so the unchanged state comes from the trigger
    // itself and not from the door in her way.
    Enter(InLevel("Destinations/Home/Trigger"));
    EXPECT_EQ(Level3::Instance->CurrentState, Level3::Level3States::FindKey);
    EXPECT_TRUE(game.Hud->ActiveSelf());

    ASSERT_TRUE(WalkTo(InLevel("Destinations/Key")));
    EXPECT_TRUE(game.PluckFruitController->ActiveSelf());
    EXPECT_TRUE(PlayerManager::Instance->Level3Sickle->ActiveSelf());
    EXPECT_FALSE(game.Hud->ActiveSelf());
    Frames(1);
    // Two middle taps fill the bar, 0.5 + 0.5 = 1. Each wait outlasts the tap's 1 s, so the button
    // is back for the second tap and the key is out by the checks.
    Tap(0.5f);
    Seconds(1.05);
    Tap(0.5f);
    Seconds(1.05);
    EXPECT_EQ(Level3::Instance->CurrentState, Level3::Level3States::ReachHome);
    EXPECT_TRUE(PlayerManager::Instance->key->ActiveSelf());
    EXPECT_FALSE(PlayerManager::Instance->Level3Sickle->ActiveSelf());
    Seconds(2);
    EXPECT_TRUE(PlayerManager::Instance->keyInHand->ActiveSelf());
    EXPECT_FALSE(Marked("Destinations/Key"));
    EXPECT_TRUE(InLevel("Destinations/Door").ActiveSelf());
    EXPECT_EQ(Objective(), "LETS GO OPEN THE DOOR NOW.");
    EXPECT_FALSE(game.PluckFruitController->ActiveSelf());
    EXPECT_NE(GameObject::Find("WaitForAd(Clone)"), nullptr);
    PastTheAdBreak();
    Enter(InLevel("Destinations/Key/Trigger"));
    EXPECT_EQ(Level3::Instance->CurrentState, Level3::Level3States::ReachHome) << "the dug spot is done";

    Seconds(2);  // the rest of her cheer, which hides the HUD while it plays
    EXPECT_TRUE(game.Hud->ActiveSelf()) << "the controls are back for the walk";
    ASSERT_TRUE(WalkTo(InLevel("Destinations/Door")));
    // The collider that kept her out on the first visit must be off now, or the doorway would stay
    // blocked.
    EXPECT_FALSE(game.Door->GetComponent<BoxCollider>()->Enabled());
    EXPECT_FLOAT_EQ(HeroineAnimator().GetFloat("PerfactHit"), 1);
    EXPECT_TRUE(camera.lockCamera);
    // The door is checked at 3.45 s and 3.55 s, which places its opening at about 3.5 s after she
    // arrives. The level is still in play then and ends within the next 1.5 s.
    Seconds(3.45);
    EXPECT_FALSE(game.Door->GetComponent<Animator>()->Enabled());
    Seconds(0.1);
    EXPECT_TRUE(game.Door->GetComponent<Animator>()->Enabled()) << "the door swings open";
    EXPECT_FALSE(camera.lockCamera);
    EXPECT_TRUE(InPlay());
    Seconds(1.5);
    // Measures how far the leaf is from -100 degrees while ignoring full turns: a reading of 260
    // gives 360, whose remainder is 0, just as -100 does.
    EXPECT_NEAR(std::remainder(game.Door->transform.Find("Leaf")->EulerAngles().y + 100, 360.0f), 0, 1) << "it stands open";
    EXPECT_FALSE(InPlay());
    EXPECT_TRUE(InLevel("ClosingCutscene").ActiveSelf());
}

TEST_F(HitAndDig, TheTreasureLevelEndsTheMomentTheTreasureIsOut) {
    Play(kTreasure);
    SkipOpening();
    GamePlayManager& game = *GamePlayManager::Instance;
    ASSERT_TRUE(WalkTo(InLevel("Destinations/Treasure")));
    EXPECT_EQ(Level6::Instance->CurrentState, Level6::States::DigTressure);
    EXPECT_FALSE(InLevel("Destinations/Treasure").ActiveSelf());
    EXPECT_FALSE(game.Hud->ActiveSelf());
    EXPECT_TRUE(game.TPSCam2->GetComponent<ThirdPersonCamera>()->lockCamera);
    EXPECT_TRUE(PlayerManager::Instance->Level3Sickle->ActiveSelf());
    EXPECT_NEAR(Heroine()->transform.EulerAngles().y, 200, 0.5);
    PastTheAdBreak();

    // Middle taps add only 0.3 here, so three of them make 0.9 and the level must go on; the
    // fourth takes the bar to 1.2.
    for (int tap = 0; tap < 3; ++tap) {
        Tap(0.5f);
        Seconds(1.05);
    }
    EXPECT_TRUE(InPlay());
    EXPECT_FALSE(InLevel("ClosingCutscene").ActiveSelf());
    Tap(0.5f);
    // The ending comes with the last tap's 1 s wait, between 0.95 s and 1.05 s. Unlike the other
    // two levels, this one has no walk home after the digging.
    Seconds(0.95);
    EXPECT_FALSE(InLevel("ClosingCutscene").ActiveSelf());
    Seconds(0.1);
    EXPECT_TRUE(InLevel("ClosingCutscene").ActiveSelf()) << "right as the bar fills";
    EXPECT_FALSE(InPlay());
    EXPECT_FALSE(game.Hud->ActiveSelf());
}

}  // namespace
}  // namespace kiko
