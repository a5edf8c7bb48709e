// The pet, the robber and the follower on the world's navigation mesh, and the fish level: the
// waypoint pauses, a pet found while the hint panel is open, a resting pet that waits until she
// is within 2 m, the robber caught within 3 m, the follower's triggers round its stopping
// distance, and the fish level's chain with its throw button.

#include "LevelTest.h"

#include "game/AudioManager.h"
#include "levels/DogAI.h"
#include "levels/FollowPlayerAI.h"
#include "levels/Level5.h"
#include "levels/Level8.h"
#include "levels/LevelSteps.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/ui/Button.h"
#include "shared/GameConstants.h"

namespace kiko {
namespace {

// Steps game time on real levels to see when the pet, the robber and the follower walk, rest, find
// or are caught, and takes the fish level from its first goal to its last. Distances are set
// exactly by moving the heroine's transform, while WalkTo is used where the way there matters. An
// agent that is switched off is read as resting, and one that is on as walking. The tutorial is
// stored as done before each test, and the helpers look inside the current level, so they work
// only after Play.
class PetAndFish : public test::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        GameConstants::TutorialCompleted();
    }
    static DogAI& Pet() { return *InLevel("Dog").GetComponent<DogAI>(); }
    // Measures in three dimensions, height included, unlike WalkTo, which compares only x and z.
    static float ToHeroine(const GameObject& o) {
        return glm::length(o.transform.Position() - Heroine()->transform.Position());
    }
    /// Puts the heroine `metres` from `o`, on the side towards her start point.
    static void StandNear(const GameObject& o, float metres) {
        // The offset runs along the world's z axis at the object's own height, so ToHeroine equals
        // `metres` until one of them moves.
        Heroine()->transform.SetPosition(o.transform.Position() + Vector3(0, 0, metres));
    }
    static bool Found() { return Pet().Currentstate == DogAI::States::FoundBythePlayer; }
    static void CloseHint() { GamePlayManager::Instance->MapTutorial->SetActive(false); }
    // Both conditions are needed: the effects' source is shared with other clips, and its clip
    // stays set after the sound has ended.
    static bool Barking() {
        const AudioSource& sounds = *AudioManager::Instance->Sounds;
        return sounds.clip == AudioManager::Instance->DogBark && sounds.IsPlaying();
    }
};

struct PauseCase {
    int waypoints;
    // The last waypoint is never a rest, even when its index is odd: with 4 waypoints, 1 and 3 are
    // odd but 3 is the last, which leaves {1}; with 2, nothing is left.
    std::vector<int> pausesAt;  // waypoints it rests at in one round
};

class WaypointPauses : public PetAndFish, public ::testing::WithParamInterface<PauseCase> {};

// Waypoints 3 m apart on the plaza, walked twice round before the heroine comes; each rest ends
// with the rest animation's EnableAgent.
TEST_P(WaypointPauses, RestsAtOddWaypointsButTheLastAndHeadsBackToTheFirst) {
    const PauseCase c = GetParam();
    Play(3);
    DogAI& pet = Pet();
    std::vector<Ref<Transform>> points;
    for (int i = 0; i < c.waypoints; ++i) {
        GameObject& point = GameObject::Create("Waypoint" + std::to_string(i));
        // The points zigzag: (-6, 10), (-3, 11), (0, 10), (3, 11) in x and z for four of them.
        point.transform.SetPosition({-6.0f + 3.0f * static_cast<float>(i), 0, 10.0f + static_cast<float>(i % 2)});
        points.emplace_back(&point.transform);
    }
    // The route is swapped after the level has started, so the index goes back to 0 with it; the
    // old index might lie beyond the end of a shorter list.
    pet.DestinationPoints = points;
    pet.currentDestination = 0;
    // It starts 2 m short of the first point, so it has to walk there and the recorded order
    // begins with 0.
    pet.agent->Warp(points[0]->Position() + Vector3(0, 0, 2));

    std::vector<int> pauses;
    std::vector<int> order;
    bool resting = false;
    // Two rounds and the return to the start make 2n + 1 entries: 0 1 2 3 0 1 2 3 0 for four
    // waypoints. The limit of 3600 frames turns a stuck pet into a failed comparison instead of an
    // endless loop.
    for (int frame = 0; frame < 60 * 60 && order.size() < static_cast<std::size_t>(2 * c.waypoints + 1); ++frame) {
        Frames(1);
        if (order.empty() || order.back() != pet.currentDestination) order.push_back(pet.currentDestination);
        // By the time the agent goes off, the destination has already moved on, so the resting
        // place is one less: a destination of 2 means it rests at 1. The `resting` flag lets a
        // pause count once, on its first frame, however long it lasts.
        if (!pet.agent->Enabled() && !resting) pauses.push_back(pet.currentDestination - 1);
        resting = !pet.agent->Enabled();
    }
    std::vector<int> expectedOrder{0};
    std::vector<int> expectedPauses;
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i < c.waypoints; ++i) expectedOrder.push_back(i);
        expectedOrder.push_back(0);
        expectedPauses.insert(expectedPauses.end(), c.pausesAt.begin(), c.pausesAt.end());
    }
    EXPECT_EQ(order, expectedOrder);
    EXPECT_EQ(pauses, expectedPauses);
    EXPECT_FALSE(Found());
}

INSTANTIATE_TEST_SUITE_P(Pet, WaypointPauses,
                         ::testing::Values(PauseCase{2, {}}, PauseCase{4, {1}}, PauseCase{5, {1, 3}}),
                         [](const auto& test) { return std::to_string(test.param.waypoints) + "Waypoints"; });

TEST_F(PetAndFish, APetFoundWhileTheHintIsOpenFollowsWithoutTextOrAdBreak) {
    Play(3);
    SkipOpening();
    // The hint panel must still be open here, since that is what suppresses the text and the ad
    // break when the pet is found.
    ASSERT_TRUE(GamePlayManager::Instance->MapTutorial->ActiveSelf());
    GameObject& dog = InLevel("Dog");
    StandNear(dog, 1.5f);
    Frames(2);
    EXPECT_TRUE(Found());
    EXPECT_TRUE(Barking());
    EXPECT_EQ(GameObject::Find("WaitForAd(Clone)"), nullptr);
    EXPECT_NE(Objective(), "PET FOUND. LETS GO BACK HOME");
    EXPECT_TRUE(InLevel("Destinations/Home").ActiveSelf());
    EXPECT_FALSE(InLevel("Dog/Marker").ActiveSelf());

    CloseHint();
    // At 6 m she is well outside its resting distance, so a gap under 5.5 m after one second can
    // only mean that the pet has moved towards her.
    Heroine()->transform.SetPosition(dog.transform.Position() + Vector3(6, 0, 0));
    Seconds(1);
    EXPECT_LT(ToHeroine(dog), 5.5f) << "it follows her";
    EXPECT_EQ(GameObject::Find("WaitForAd(Clone)"), nullptr) << "not later either";
    EXPECT_FALSE(GamePlayManager::Instance->MapTutorial->ActiveSelf());

    Seconds(4);
    EXPECT_LE(ToHeroine(dog), 1.05f) << "it rests beside her";
    EXPECT_FALSE(Pet().agent->Enabled());
    EXPECT_TRUE(Pet().Anim->GetBool("Idle"));
}

TEST_F(PetAndFish, ARestingPetWaitsUntilSheIsWithin2mThenIsFoundAndFollows) {
    Play(3);
    SkipOpening();
    CloseHint();
    DogAI& pet = Pet();
    GameObject& dog = InLevel("Dog");
    // Puts the pet into its resting state by hand instead of walking it to a waypoint. The two
    // distances used next, 2.5 m and 1.8 m, lie on either side of the 2 m limit.
    pet.Anim->SetBool("Walk", false);
    pet.agent->SetEnabled(false);  // resting at a waypoint
    const Vector3 rest = dog.transform.Position();
    StandNear(dog, 2.5f);
    Seconds(1);
    EXPECT_EQ(dog.transform.Position(), rest) << "its agent is off";
    EXPECT_FALSE(Found());

    StandNear(dog, 1.8f);
    Frames(2);
    EXPECT_TRUE(Found());
    EXPECT_EQ(Objective(), "PET FOUND. LETS GO BACK HOME");
    EXPECT_NE(GameObject::Find("WaitForAd(Clone)"), nullptr);
    Seconds(3);  // the ad break gives game time back
    EXPECT_LE(ToHeroine(dog), 1.05f);
}

TEST_F(PetAndFish, TheRobberIsCaughtWithin3mAndTheLevelEnds) {
    Play(8);
    SkipOpening();
    Enter(InLevel("Destinations/Home/Trigger"));
    // The chase starts 4 s after the home trigger, and the robber can be caught only from then on.
    Seconds(4.5);
    GameObject& robber = InLevel("Robber");
    ASSERT_EQ(Level8::Instance->CurrentState, Level8::States::FindRobber);
    StandNear(robber, 3.5f);
    // A single frame, so that the gap is still close to the 3.5 m just set when it is judged
    // against the 3 m limit.
    Frames(1);
    EXPECT_TRUE(InPlay());
    auto* camera = GamePlayManager::Instance->TPSCam2->GetComponent<ThirdPersonCamera>();
    camera->lockCamera = true;
    StandNear(robber, 2.5f);
    Frames(2);
    EXPECT_FALSE(InPlay());
    EXPECT_TRUE(InLevel("ClosingCutscene").ActiveSelf());
    EXPECT_FALSE(camera->lockCamera);
    EXPECT_FALSE(robber.GetComponent<NavMeshAgent>()->Enabled());
    EXPECT_TRUE(robber.GetComponent<DogAI>()->Anim->GetBool("Defeat"));
    EXPECT_EQ(GameObject::Find("WaitForAd(Clone)"), nullptr);
    Seconds(5);
    EXPECT_NE(GameObject::Find("LevelComplete(Clone)"), nullptr);
}

TEST_F(PetAndFish, TheFollowerWalksBeyondItsStoppingDistanceAndRestsWithinIt) {
    Play(3);
    SkipOpening();
    GameObject& companion = Instantiate(Resources::Load("Characters/Companion"));
    companion.transform.SetPosition(Heroine()->transform.Position() + Vector3(6, 0, 0));
    auto& follower = *companion.GetComponent<FollowPlayerAI>();
    // 1.4 s and then 0.2 s more put the two checks on either side of the 1.5 s delay.
    Seconds(1.4);
    EXPECT_FALSE(follower.Destination) << "it looks for her 1.5 s after it came";
    Seconds(0.2);
    ASSERT_TRUE(follower.Destination);
    // Taken from the agent itself, so the test keeps holding if the companion's data gets another
    // stopping distance.
    const float stopping = follower.agent->stoppingDistance;
    Frames(1);
    EXPECT_TRUE(follower.agent->Enabled());
    EXPECT_TRUE(follower.anim->GetCurrentAnimatorStateInfo().IsName("Walk"));
    Seconds(3);
    EXPECT_LE(ToHeroine(companion), stopping + 0.05f);
    EXPECT_FALSE(follower.agent->Enabled());
    EXPECT_TRUE(follower.anim->GetCurrentAnimatorStateInfo().IsName("Idle"));

    Heroine()->transform.SetPosition(Heroine()->transform.Position() + Vector3(0, 0, 4));
    Frames(2);
    EXPECT_TRUE(follower.agent->Enabled());
    EXPECT_TRUE(follower.anim->GetCurrentAnimatorStateInfo().IsName("Walk"));
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0U);
}

TEST_F(PetAndFish, SheWalksRoundTheHomeToTheNearestPointOfADestinationInItAndNotOntoItsTop) {
    Play(3);
    SkipOpening();
    auto& controller = *Heroine()->GetComponent<ThirdPersonController>();
    const Vector3 start = Heroine()->transform.Position();
    // A refused destination leaves no route behind and logs one warning. The same x and z at
    // ground height is accepted below with a second warning, because the walk is redirected to a
    // reachable point.
    EXPECT_FALSE(controller.SetDestination({30, 4, 20})) << "the top of the walls is cut off";
    EXPECT_FALSE(controller.HasDestination());
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1U);
    Frames(10);
    EXPECT_LT(glm::length(Heroine()->transform.Position() - start), 0.05f) << "she stays";

    ASSERT_TRUE(controller.SetDestination({30, 0, 20}));  // inside the walls
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2U);
    EXPECT_TRUE(Log::Contains("cannot be reached on the navigation mesh; going to the nearest point that can"));
    for (int i = 0; i < 60 * 30 && controller.HasDestination(); ++i) Frames(1);
    EXPECT_FALSE(controller.HasDestination()) << "she got there";
    const Vector3 at = Heroine()->transform.Position();
    EXPECT_LT(glm::length(Vector2(at.x - 30, at.z - 20)), 5.5f);
    // The walls span x 26 to 34 and z 17 to 23, and being past any one side is enough: (30, 16.5)
    // is outside and 3.5 m from the goal.
    EXPECT_TRUE(at.z < 17 || at.z > 23 || at.x < 26 || at.x > 34) << "outside the walls";
}

TEST_F(PetAndFish, TheFishLevelThrowsCatchesAndFeedsTheDogWithoutAnAdBreakAtHome) {
    Play(4);
    SkipOpening();
    Level5& level = *Level5::Instance;
    GamePlayManager& game = *GamePlayManager::Instance;
    // Enter sets her position directly, so it can put her there before the level has brought the
    // spot out.
    Enter(InLevel("Destinations/FishingSpot/Trigger"));
    EXPECT_EQ(level.CurrentState, Level5::States::FindFood) << "the spot is not out yet";

    ASSERT_TRUE(WalkTo(InLevel("Destinations/FishFood")));
    EXPECT_EQ(level.CurrentState, Level5::States::FeedFishes);
    EXPECT_EQ(Objective(), "GO TO LAKE.");
    Seconds(2);  // her cheer hides the HUD while it plays
    ASSERT_TRUE(WalkTo(InLevel("Destinations/Lake")));
    EXPECT_TRUE(game.ThowFishFood->ActiveInHierarchy());
    EXPECT_FALSE(game.JoyStick->ActiveSelf());
    EXPECT_FALSE(game.Jump->ActiveSelf());
    // Hidden by hand, so that only the new arrival can bring the button back.
    game.ThowFishFood->SetActive(false);
    Leave();
    Enter(InLevel("Destinations/Lake/Trigger"));  // each arrival shows the button again
    EXPECT_TRUE(game.ThowFishFood->ActiveSelf());
    EXPECT_NEAR(Heroine()->transform.EulerAngles().y, 180, 0.5) << "facing the water";

    game.ThowFishFood->GetComponent<Button>()->onClick.Invoke();
    // 0.9 s and then 0.2 s more bracket the change to HuntFishes, which comes about one second
    // after the throw.
    Seconds(0.9);
    EXPECT_EQ(level.CurrentState, Level5::States::FeedFishes);
    Seconds(0.2);
    EXPECT_EQ(level.CurrentState, Level5::States::HuntFishes);
    EXPECT_FALSE(game.ThowFishFood->ActiveSelf());
    EXPECT_TRUE(game.JoyStick->ActiveSelf());
    EXPECT_TRUE(game.Jump->ActiveSelf());
    EXPECT_TRUE(level.Fishes->ActiveSelf());
    EXPECT_TRUE(InLevel("FoodOnWater/Splash").GetComponent<ParticleSystem>()->isPlaying()) << "the food splashes in";
    EXPECT_EQ(Objective(), "CATCH THE FISH NOW.");

    ASSERT_TRUE(WalkTo(InLevel("Destinations/FishingSpot")));
    Seconds(2.1);
    EXPECT_EQ(level.CurrentState, Level5::States::ReachHome);
    EXPECT_FALSE(level.FisheHuntingPostion->ActiveSelf());
    EXPECT_EQ(Objective(), "LETS GO HOME AND FEED THE DOG.");

    Seconds(2);  // her cheer
    ASSERT_TRUE(WalkTo(InLevel("Destinations/Home")));
    EXPECT_FALSE(InPlay());
    EXPECT_TRUE(InLevel("ClosingCutscene").ActiveSelf());
    EXPECT_EQ(GameObject::Find("WaitForAd(Clone)"), nullptr) << "no ad break at home";
    bool barked = false;  // as it reaches the fish, before her cheer's music takes the effects' source
    // Sampled on each of the 240 frames and latched, because the bark is over before the loop ends
    // and a single check afterwards would miss it.
    for (int frame = 0; frame < 4 * 60; ++frame) {
        Frames(1);
        barked = barked || Barking();
    }
    EXPECT_TRUE(barked);
    EXPECT_TRUE(level.EatNow);
    EXPECT_FALSE(level.FishToEat->ActiveSelf()) << "the dog ate it";
    EXPECT_TRUE(levels::PlayerAnimator().GetBool("Celebrate"));
    Seconds(2.5);
    EXPECT_NE(GameObject::Find("LevelComplete(Clone)"), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0U);
}

}  // namespace
}  // namespace kiko
