// The twenty level templates: each one, instantiated at its index, registers its setup component
// and shows its objective without an error line, and its opening cutscene hands over to the right
// kind of play; every walking level's destinations lie on the ground, each reachable in a
// straight walk from the one before, from the start point on.

#include "LevelTest.h"

#include "platform/nav/NavPath.h"
#include "shared/GameConstants.h"

namespace kiko {
namespace {

enum class Handover { Walks, Fights, ByButtons };

struct TemplateCase {
    int index;
    const char* setup;
    const char* objective;  // "" when the level writes none on creation
    Handover play;
};

class LevelTemplates : public test::LevelTest, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(LevelTemplates, ShowsItsObjectiveAndHandsOverToPlay) {
    const TemplateCase c = GetParam();
    GameConstants::TutorialCompleted();
    Play(c.index);
    bool registered = false;
    for (Behaviour* component : Level().GetComponents<Behaviour>()) registered |= component->Type().name == c.setup;
    EXPECT_TRUE(registered) << c.setup;
    EXPECT_EQ(Objective(), c.objective);
    EXPECT_EQ(GamePlayManager::Instance->MapTutorial->ActiveSelf(), *c.objective != '\0');

    SkipOpening();
    EXPECT_EQ(InPlay(), c.play == Handover::Walks);
    EXPECT_EQ(GamePlayManager::Instance->KickBoxingHud->ActiveSelf(), c.play == Handover::Fights);
    EXPECT_FALSE(InLevel("OpeningCutscene").ActiveSelf());
    EXPECT_EQ(Log::Count(LogLevel::Error), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelTemplates,
    ::testing::Values(TemplateCase{0, "Level1", "GO TO THE SHELTER", Handover::Walks},
                      TemplateCase{1, "Level2", "GO TO THE TREE", Handover::Walks},
                      TemplateCase{2, "Level3", "FIND THE HOME.", Handover::Walks},
                      TemplateCase{3, "Level4", "DONT BE ALONE YOUR PET IS RUNNING AWAY FROM YOU GO FIND HIM",
                                   Handover::Walks},
                      TemplateCase{4, "Level5", "GET THE FISH FOOD.", Handover::Walks},
                      TemplateCase{5, "level14", "REACH HOME AND LIT FIRE", Handover::Walks},
                      TemplateCase{6, "Level6", "FIND THE PLACE WHERE TRESSURE IS BURRIED.", Handover::Walks},
                      TemplateCase{7, "Level7", "CROSS THE BRIDGE.", Handover::Walks},
                      TemplateCase{8, "Level8", "CHASE THE ROBBER BEFORE HE GETS AWAY.", Handover::Walks},
                      TemplateCase{9, "Level9", "", Handover::Fights},
                      TemplateCase{10, "Level10", "FIND THE PHONE.", Handover::Walks},
                      TemplateCase{11, "Level11", "CONNECT THE PHONE WITH CHARGER.", Handover::Walks},
                      TemplateCase{12, "Level12", "GATHER SEEDS", Handover::Walks},
                      TemplateCase{13, "Level13", "", Handover::Walks},
                      TemplateCase{14, "Level15", "", Handover::ByButtons},
                      TemplateCase{15, "Level16", "LETS GO HARVEST THE CROPS", Handover::Walks},
                      TemplateCase{16, "Level17", "REACH THE BRIDGE.", Handover::ByButtons},
                      TemplateCase{17, "Level9", "", Handover::Fights},
                      TemplateCase{18, "Level19", "FIND A PLACE TO BUILD HUT", Handover::Walks},
                      TemplateCase{19, "Level20", "", Handover::ByButtons}),
    [](const auto& test) { return "Index" + std::to_string(test.param.index); });

class LevelRoutes : public test::LevelTest, public ::testing::WithParamInterface<int> {};

// The heroine walks from her start point to each destination in turn; a goal that ends the level
// takes her out of play there, and the route ends with it.
TEST_P(LevelRoutes, EveryDestinationIsAStraightWalkOnTheGround) {
    GameConstants::TutorialCompleted();
    Play(GetParam());
    SkipOpening();
    if (GetParam() == 16) GamePlayManager::Instance->StartGamePlay();  // as the choice starts it
    ASSERT_TRUE(InPlay());
    std::vector<Ref<GameObject>> destinations;
    for (const auto& destination : InLevel("Destinations").transform.Children())
        destinations.emplace_back(destination.get());
    ASSERT_FALSE(destinations.empty());
    for (const Ref<GameObject>& destination : destinations) {
        SCOPED_TRACE(destination->Name());
        // A cheer or a short scene hides the HUD for a while (an ad break may stop game time
        // meanwhile): she waits for it; a goal that holds her there for good (the HUD or the
        // joystick hidden while a minigame plays) lets her go here.
        Frames(2);
        for (double t = 0; t < 10 && !GamePlayManager::Instance->Hud->ActiveSelf(); t += kFrame) Frames(1);
        GamePlayManager::Instance->Hud->SetActive(true);
        GamePlayManager::Instance->JoyStick->SetActive(true);
        EXPECT_TRUE(WalkTo(*destination)) << "she did not get there";
        EXPECT_GT(lowest, -0.2f) << "she fell";
        if (!InPlay()) break;
    }
}

// The bridge (7) is timed against its hurdles, which put her back on a hit: its run is in
// BridgeRunTest and the bridge scenarios.
INSTANTIATE_TEST_SUITE_P(Levels, LevelRoutes, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 13, 15, 16, 18),
                         [](const auto& test) { return "Index" + std::to_string(test.param); });

class World : public test::LevelTest {};

// Water blocks: the way over the river is the bridge's deck, and the way past the lake goes round
// its shore.
TEST_F(World, TheRiverIsCrossedOnTheBridgeAndTheLakeWalkedRound) {
    Play(0);
    struct Crossing {
        const char* name;
        Vector3 from, to;
        Vector2 waterMin, waterMax;  // x, z of the water the path must keep out of
        float longerThan;
    };
    for (const Crossing& c : {Crossing{"river", {-10, 0, 38}, {-10, 0, 62}, {-100, 44}, {-1.8f, 56}, 30},
                              Crossing{"lake", {25, 0, -20}, {25, 0, -40}, {17, -36}, {33, -24}, 25}}) {
        SCOPED_TRACE(c.name);
        NavPath path;
        ASSERT_EQ(path.PlanPath(c.from, c.to), NavPath::Plan::Planned);
        EXPECT_GT(path.RemainingDistance(), c.longerThan);
        std::vector<Vector3> corners;
        path.Corners(corners, 64);
        Vector3 at = path.Start();
        for (const Vector3& corner : corners) {
            // Every leg of the path stays out of the water (checked at metre steps).
            const float length = glm::length(corner - at);
            for (float d = 0; d <= length; d += 1) {
                const Vector3 p = at + (corner - at) * (length > 0 ? d / length : 0);
                EXPECT_FALSE(p.x > c.waterMin.x + 0.3f && p.x < c.waterMax.x - 0.3f && p.z > c.waterMin.y + 0.3f &&
                             p.z < c.waterMax.y - 0.3f)
                    << "in the water at " << p.x << ", " << p.z;
            }
            at = corner;
        }
    }
}

}  // namespace
}  // namespace kiko
