// The field and the bird-hunt levels: the field's scenes hiding the heroine, her camera and the
// HUD until the next destination comes, the pumpkins vanishing, passed destinations gone; the
// bird hunt's silent start, its misses and the hit that ends it; the birds' flight.

#include "LevelTest.h"

#include "game/PlayerManager.h"
#include "levels/Level12.h"
#include "levels/Level13.h"
#include "levels/Level13BirdsAI.h"
#include "motion/EnergyBarController.h"
#include "motion/ThrowControl.h"

namespace kiko {
namespace {

// Walks two levels from destination to destination by entering their triggers, checking after each
// one the state, the objective and who is visible, and then flies a single bird in a bare scene.
// The steps within a level build on one another, since a destination becomes active only after the
// scene before it has ended. Scene lengths are checked just before and just after the expected
// moment, so the waits add up and changing one shifts those after it.
class FieldAndBirds : public test::LevelTest {
protected:
    // Takes a path inside the level, unlike the Shown used in the other level tests, which wants
    // the level's name in front.
    static bool Shown(const std::string& path) { return InLevel(path).ActiveInHierarchy(); }
    /// The heroine, her follow camera and the HUD, all in the scene (1), all out (0), or mixed (-1).
    static int Walking() {
        GamePlayManager& game = *GamePlayManager::Instance;
        // The three flags add up as 0 or 1, so a sum of 1 or 2 is a half-made switch. It gives -1,
        // which fails a check for either 1 or 0.
        const int shown = InPlay() + game.TPSCam->ActiveSelf() + game.Hud->ActiveSelf();
        return shown == 3 ? 1 : shown == 0 ? 0 : -1;
    }
    static bool AdBreakOpen() { return GameObject::Find("WaitForAd(Clone)") != nullptr; }
};

TEST_F(FieldAndBirds, TheFieldsScenesHideTheHeroineUntilTheNextDestinationComesAndPassedOnesGo) {
    Play(12);
    Level12& level = *Level12::Instance;
    EXPECT_EQ(Objective(), "GATHER SEEDS");
    EXPECT_EQ(GameObject::FindWithTag("Pumpkins"), nullptr) << "the field's crops are cleared for this level";
    SkipOpening();
    // These references are taken while the destinations exist. A Ref tests false once its object
    // is destroyed, which is how the later checks tell a destroyed destination from a hidden one.
    const Ref<GameObject> seeds = level.SeedsCollectionPoint;
    const Ref<GameObject> field = level.FieldDestination;
    const Ref<GameObject> clean = level.CleanFieldDestionation;

    Enter(InLevel("Destinations/Seeds/Trigger"));
    EXPECT_EQ(level.CurrentState, Level12::State::GoToField);
    EXPECT_FALSE(Shown("Seeds"));
    EXPECT_TRUE(PlayerManager::Instance->SeedsBox->ActiveSelf());
    EXPECT_EQ(Objective(), "GO TO THE FIELD");
    Frames(2);
    EXPECT_TRUE(InPlay());
    EXPECT_FALSE(GamePlayManager::Instance->Hud->ActiveSelf()) << "her cheer hides the HUD while it plays";
    Seconds(2);
    EXPECT_TRUE(field->ActiveSelf());
    EXPECT_TRUE(AdBreakOpen());
    EXPECT_FALSE(seeds) << "the seeds' destination is destroyed once passed";
    Seconds(2.5);

    Enter(InLevel("Destinations/Field/Trigger"));
    EXPECT_EQ(level.CurrentState, Level12::State::CleanField);
    EXPECT_EQ(Walking(), 0);
    EXPECT_TRUE(level.DirtyField->ActiveSelf());
    EXPECT_FALSE(PlayerManager::Instance->SeedsBox->ActiveSelf());
    // At 24.9 s the scene must still be running, with the next destination not yet shown.
    Seconds(24.9);
    EXPECT_EQ(Walking(), 0);
    EXPECT_FALSE(clean->ActiveSelf());
    Seconds(0.2);  // 25 s: the ad break, then 2.25 s of real time
    EXPECT_TRUE(AdBreakOpen());
    EXPECT_EQ(Walking(), 0);
    // This brings the total to 27.3 s, just past the 25 s of the scene and the 2.25 s that follow.
    Seconds(2.2);
    EXPECT_EQ(Walking(), 1);
    EXPECT_TRUE(clean->ActiveSelf());
    EXPECT_FALSE(level.DirtyField->ActiveSelf());
    EXPECT_EQ(Objective(), "CLEAN THE FIELD");
    EXPECT_FALSE(field);
    const Vector3 facing = Heroine()->transform.Forward();
    const Vector3 toGoal = clean->transform.Position() - Heroine()->transform.Position();
    // Height is dropped and both directions are normalised, so the product is the cosine of the
    // angle between them; above 0.99 means she faces the goal to within about 8 degrees.
    EXPECT_GT(glm::dot(glm::normalize(Vector2(facing.x, facing.z)), glm::normalize(Vector2(toGoal.x, toGoal.z))), 0.99f);
    EXPECT_NEAR(facing.y, 0, 1e-4f) << "turned about the vertical only";

    Enter(InLevel("Destinations/CleanField/Trigger"));
    EXPECT_EQ(level.CurrentState, Level12::State::PloughSeed);
    EXPECT_EQ(Objective(), "PLOUGH SEEDS.");
    EXPECT_EQ(Walking(), 0);
    EXPECT_FALSE(level.Pumpkins->ActiveSelf());
    EXPECT_FALSE(level.AnimeBoy->ActiveSelf());
    EXPECT_TRUE(level.CleanField->ActiveSelf());
    // The cleaning scene's pumpkins vanish a quarter second apart.
    const auto vanished = [] {
        int n = 0;
        // Each inactive child adds one to the count, whichever child it is, so the order of
        // vanishing is not tested.
        for (const auto& child : InLevel("CleanField/VanishingPumpkins").transform.Children()) n += !child->ActiveSelf();
        return n;
    };
    // The first pumpkin is gone as soon as the scene opens; the quarter-second steps count from
    // there.
    EXPECT_EQ(vanished(), 1);
    Seconds(0.26);
    EXPECT_EQ(vanished(), 2);
    // With the 0.26 s before it this makes 18.86 s, and the next wait takes it to 19.06 s, so the
    // end at 19 s is bracketed.
    Seconds(18.6);
    EXPECT_EQ(Walking(), 0);
    Seconds(0.2);  // 19 s
    EXPECT_EQ(Walking(), 1);
    EXPECT_TRUE(level.PloughSeeds->ActiveSelf());
    EXPECT_TRUE(level.AnimeBoy->ActiveSelf());
    EXPECT_FALSE(level.CleanField->ActiveSelf());
    EXPECT_FALSE(clean);

    Enter(InLevel("Destinations/Plough/Trigger"));
    // Here the ad break opens on entering, whereas at the field it came when the scene had
    // finished.
    EXPECT_TRUE(AdBreakOpen());
    EXPECT_EQ(Walking(), 0);
    EXPECT_FALSE(level.AnimeBoy->ActiveSelf());
    EXPECT_TRUE(level.PloughField->ActiveSelf());
    Seconds(7);
    EXPECT_NE(GameObject::Find("LevelComplete(Clone)"), nullptr);
}

TEST_F(FieldAndBirds, TheBirdHuntIsSilentUntilTheStonesAndOnlyTheFirstHitEndsIt) {
    Play(13);
    Level13& level = *Level13::Instance;
    SkipOpening();
    EXPECT_EQ(Objective(), "");
    EXPECT_FALSE(GamePlayManager::Instance->MapTutorial->ActiveSelf());

    Enter(InLevel("Destinations/Stones/Trigger"));
    EXPECT_TRUE(AdBreakOpen());
    EXPECT_EQ(level.CurrentState, Level13::States::HuntBirds);
    EXPECT_EQ(Objective(), "LETS GO HUNT BIRDS");
    EXPECT_FALSE(Shown("Stones"));
    EXPECT_FALSE(GamePlayManager::Instance->Hud->ActiveSelf());
    // Taken now because the stones' point is only hidden so far; it is destroyed during the wait
    // below.
    const Ref<GameObject> stones = level.StonePoint;
    Seconds(2.1 + 2);  // the ad break's stop of game time, then 2 s
    EXPECT_TRUE(level.HuntingPoint->ActiveSelf());
    EXPECT_FALSE(stones);
    EXPECT_FALSE(GamePlayManager::Instance->Hud->ActiveSelf());
    Seconds(2.5);
    EXPECT_TRUE(GamePlayManager::Instance->Hud->ActiveSelf());

    Enter(InLevel("Destinations/HuntingPoint/Trigger"));
    EXPECT_EQ(level.CurrentState, Level13::States::Starthunting);
    EXPECT_FALSE(InPlay());
    EXPECT_FALSE(GamePlayManager::Instance->TPSCam->ActiveSelf());
    Seconds(2.3);
    ASSERT_TRUE(level.throwController->ActiveSelf());

    // The test sets the meter itself and shoots with no frame in between, so the automatic fill
    // cannot move the value first.
    Slider& meter = *EnergyBarController::instance->AutoFill;
    for (const float miss : {0.9f, 0.35f, 0.1f}) {
        meter.SetValue(miss);
        ThrowControl::instance->ShootOnTarget();
        // Longer than the roughly 4 s a hit takes to end the hunt, so a miss wrongly counted as a
        // hit would show up here.
        Seconds(5);
        EXPECT_TRUE(level.throwController->ActiveSelf());
        EXPECT_FALSE(level.LevelEndCutScene->ActiveSelf());
    }
    meter.SetValue(0.5f);
    ThrowControl::instance->ShootOnTarget();
    Seconds(1);
    EXPECT_FALSE(InLevel("Birds/Bird1").GetComponent<Level13BirdsAI>()->Enabled()) << "the bird holds still for the hit";
    // The closing cutscene must come between 3.9 s and 4.1 s after the hit.
    Seconds(2.9);
    EXPECT_FALSE(level.LevelEndCutScene->ActiveSelf());
    Seconds(0.2);
    EXPECT_TRUE(level.LevelEndCutScene->ActiveSelf());
    EXPECT_FALSE(level.throwController->ActiveSelf());
    Seconds(4.5);
    EXPECT_NE(GameObject::Find("LevelComplete(Clone)"), nullptr);
}

TEST_F(FieldAndBirds, ABirdFliesAtTwoUnitsASecondAndHoversWithinTwoOfALonePoint) {
    ToMainMenu();  // a scene that stays while the bird flies
    GameObject& point = GameObject::Create("Point");
    point.transform.SetPosition({10, 0, 0});
    GameObject& bird = GameObject::Create("Bird");
    auto& ai = bird.AddComponent<Level13BirdsAI>();
    // With a single point in the list the bird has nowhere else to go, so after arriving it has to
    // stay around that point.
    ai.Desination = {&point.transform};
    Frames(1);
    ASSERT_EQ(ai.CurrentDestination.Get(), &point.transform);
    Seconds(1);
    // One second at 2 units a second from the origin towards x = 10 brings it to about x = 2.
    EXPECT_NEAR(bird.transform.Position().x, 2, 0.1f);
    EXPECT_GT(glm::dot(bird.transform.Forward(), Vector3(1, 0, 0)), 0.99f) << "facing where it flies";
    float farthest = 0;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        // The first 301 frames are left out, as they include the flight to the point; only the
        // hovering after that is measured.
        if (i > 300) farthest = std::max(farthest, glm::distance(bird.transform.Position(), point.transform.Position()));
    }
    EXPECT_LE(farthest, 2.0f);
}

}  // namespace
}  // namespace kiko
