// The gameplay scene: the level's instantiation, the spawn and HUD per level, pause, the
// heroine walking on the ground, and the first level's safety net.

#include "GameTest.h"

#include "analytics/QuonAnalysisManager.h"
#include "game/GamePlayManager.h"
#include "game/HeaderListener.h"
#include "game/MenuManager.h"
#include "game/PlayerManager.h"
#include "levels/KIckBoxingHudManager.h"
#include "platform/input/InputState.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/sdk/analytics/Analytics.h"
#include "shared/GameConstants.h"

#include <gmock/gmock.h>

namespace kiko {
namespace {

// Drives the gameplay scene at a fixed step of 1/60 s and checks what a level brings up, how it
// pauses and ends, and how the heroine and her camera move. Play visits the loading scene first,
// because the menu manager kept from there opens the pause and completion menus, then stores the
// level before entering scene 2, which reads it. Tests call StartGamePlay themselves instead of
// waiting for the opening cutscene. Heroine gives null until then, so they touch her only
// afterwards.
class GamePlay : public test::GameTest {
protected:
    /// Boots the loading scene (for the menu spawner), then plays level `level`.
    void Play(int level) {
        engine->LoadSceneNow(0);
        GameConstants::SetLevels(level);
        EnterScene(2);
        Frames(1);  // the level comes one frame after the scene
    }
    GamePlayManager& Game() { return *GamePlayManager::Instance; }
    GameObject* Heroine() {
        // Either link may be empty: no controller in the scene, or a controller that has not
        // spawned her yet. Both give null, so a caller must know that she exists before
        // dereferencing.
        ThirdPersonGameController* controller = ThirdPersonGameController::Instance.Get();
        return controller ? controller->currentPlayer.Get() : nullptr;
    }
    bool Active(const Ref<GameObject>& object) { return object->ActiveInHierarchy(); }
};

TEST_F(GamePlay, TheStoredLevelIsInstantiatedOneFrameLaterAndReported) {
    engine->LoadSceneNow(0);
    GameConstants::SetLevels(4);
    EnterScene(2);
    // The scene is loaded by now but the level is not: it takes one more frame, which is why Play
    // ends with Frames(1).
    EXPECT_EQ(GameObject::Find("Level5(Clone)"), nullptr);
    Frames(1);
    // The stored index counts from 0, while the object and the analytics count from 1: index 4 is
    // Level5(Clone) and is reported as "5". The log line keeps the index.
    EXPECT_NE(GameObject::Find("Level5(Clone)"), nullptr);
    EXPECT_TRUE(Log::Contains("Instantiated Level number : 4"));
    const auto& events = engine->Service<AnalyticsRecorder>().Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "Level");
    EXPECT_EQ(events.back().Text("started"), "5");
    EXPECT_EQ(Heroine(), nullptr);  // not before the opening cutscene ends
}

// One row of the level table: what must be active right after StartGamePlay. The opponent is read
// only when fightHud is set, so the other rows leave it empty.
struct SpawnCase {
    int level;
    bool controller;  // the heroine spawned and TPSCam on
    bool hud;
    bool fightHud;
    bool cam3;
    const char* opponent;  // the name the fight HUD shows, for a fight
};

class Spawning : public GamePlay, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(Spawning, StartGamePlaySwitchesHudAndCamerasByLevel) {
    const SpawnCase c = GetParam();
    Play(c.level);
    Game().StartGamePlay();
    EXPECT_EQ(Active(Game().GameController->gameObject()), c.controller);
    EXPECT_EQ(Active(Game().TPSCam), c.controller);
    EXPECT_EQ(Active(Game().Hud), c.hud);
    EXPECT_EQ(Active(Game().KickBoxingHud), c.fightHud);
    EXPECT_EQ(Active(Game().TPSCam3), c.cam3);
    // The two cameras exclude each other, so TPSCam2 is expected on in the fights as well, where
    // cam3 is false.
    EXPECT_EQ(Active(Game().TPSCam2), !c.cam3);
    if (c.fightHud) {
        const auto* names = Game().KickBoxingHud->GetComponent<KIckBoxingHudManager>();
        EXPECT_EQ(names->PlayerNameText->text, "KIKO");
        EXPECT_EQ(names->OpponentNameText->text, c.opponent);
    }
    if (c.controller) {
        ASSERT_NE(Heroine(), nullptr);
        const Vector3 start = Game().LevelStartPoints[static_cast<std::size_t>(c.level)].SpawnPoint->Position();
        // No frame has run since StartGamePlay, so she has not fallen or walked yet and the
        // tolerance can be this tight.
        EXPECT_NEAR(glm::length(Heroine()->transform.Position() - start), 0.0f, 1e-4f);
        EXPECT_EQ(Heroine()->Tag(), "Player");
    }
}

// Level 0 starts with no HUD, 3 is the ordinary case, 7 swaps in the third camera, and 9 and 17
// are fights against different opponents.
INSTANTIATE_TEST_SUITE_P(Levels, Spawning,
                         ::testing::Values(SpawnCase{0, true, false, false, false, ""},
                                           SpawnCase{3, true, true, false, false, ""},
                                           SpawnCase{7, true, true, false, true, ""},
                                           SpawnCase{9, false, false, true, false, "ROBBER"},
                                           SpawnCase{17, false, false, true, false, "CHAMPION"}));

TEST_F(GamePlay, PauseStopsGameTimeAtOnceAndHidesTheRightHud) {
    Play(3);
    Game().StartGamePlay();
    // Switched on by hand, so that finding it inactive below shows that the pause hid it.
    Game().MapTutorial->SetActive(true);
    Game().PauseButtonClicked();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(Active(Game().Hud));
    EXPECT_FALSE(Active(Game().MapTutorial));
    EXPECT_NE(GameObject::Find("PauseMenu(Clone)"), nullptr);
    // Frames still run while paused, but at scale 0 each adds nothing to game time, so the two
    // readings can be compared exactly.
    const float before = Time::time();
    Frames(10);
    EXPECT_EQ(Time::time(), before);
}

TEST_F(GamePlay, TheFightsPauseButtonHidesTheFightHud) {
    Play(9);
    Game().StartGamePlay();
    Game().PauseButtonClicked();
    EXPECT_FALSE(Active(Game().KickBoxingHud));
}

TEST_F(GamePlay, LevelCompleteFromTheHeroineOpensTheMenuOnce) {
    Play(3);
    Game().StartGamePlay();
    PlayerManager& props = *PlayerManager::Instance;
    EXPECT_EQ(&props.gameObject(), Heroine());
    props.LevelComplete();
    // The second call comes before a frame has run, so the guard against a second menu has to work
    // at once.
    props.LevelComplete();
    int menus = 0;
    engine->ForEachObject([&](GameObject& o) {
        // The comparison adds 1 or 0, so a duplicate menu would make the count 2.
        menus += o.Name() == "LevelComplete(Clone)";
        return true;
    });
    EXPECT_EQ(menus, 1);
}

TEST_F(GamePlay, TheHeroineStandsOnTheGroundAndWalksByKeys) {
    Play(3);
    // The keys steer her as the shown camera sees her: with the opening's camera gone, the
    // follow camera behind her.
    GameObject::Find("Level4(Clone)/OpeningCutscene")->SetActive(false);
    Game().StartGamePlay();
    GameObject& heroine = *Heroine();
    const Vector3 start = heroine.transform.Position();
    // Half a second gives her time to settle. A height still within 0.05 of the start means the
    // spawn point lies on the ground, not above it.
    Seconds(0.5);
    auto* controller = heroine.GetComponent<ThirdPersonController>();
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(heroine.transform.Position().y, start.y, 0.05f);
    EXPECT_TRUE(heroine.GetComponent<Animator>()->GetBool("IsGrounded"));

    // The key counts as held until KeyUp, so she walks for the whole second. Right on the screen
    // is world +x here, hence movement in x and almost none in z.
    engine->Service<InputState>().KeyDown(KeyCode::RightArrow);
    Seconds(1);
    engine->Service<InputState>().KeyUp(KeyCode::RightArrow);
    EXPECT_GT(heroine.transform.Position().x - start.x, 2.0f);
    EXPECT_NEAR(heroine.transform.Position().z, start.z, 0.05f);
    EXPECT_GT(heroine.GetComponent<Animator>()->GetFloat("InputMagnitude"), 0.9f);
}

TEST_F(GamePlay, TheFollowCameraKeepsItsViewAsSheWalksBackOrAcrossAndStaysInFrontOfWalls) {
    Play(3);
    GameObject::Find("Level4(Clone)/OpeningCutscene")->SetActive(false);
    Game().StartGamePlay();
    GameObject& heroine = *Heroine();
    Frames(2);
    // A reference, so later reads give the camera's current place, while facing below is a copy of
    // the first direction to compare with.
    const Transform& camera = Game().TPSCam2->transform;
    const Vector3 facing = camera.Forward();
    auto& input = engine->Service<InputState>();
    for (KeyCode key : {KeyCode::DownArrow, KeyCode::LeftArrow}) {
        input.KeyDown(key);
        Seconds(1);
        input.KeyUp(key);
        // For unit vectors a dot product above 0.999 allows a turn of about 2.5 degrees at most.
        EXPECT_GT(glm::dot(camera.Forward(), facing), 0.999f) << "the view held while she walked";
    }
    const Vector3 her = heroine.transform.Position();
    const Vector3 behind = camera.Position() - her;
    // Height is left out: 5.5 is the follow distance along the ground.
    EXPECT_NEAR(glm::length(Vector2(behind.x, behind.z)), 5.5f, 0.1f);

    // A wall between her and the camera: the camera comes in in front of it, on her side.
    GameObject& wall = GameObject::Create("Wall");
    const Vector2 back = glm::normalize(Vector2(behind.x, behind.z));
    // The wall's centre is 2.5 behind her and its thin side, 0.4 deep, faces her. Its near face is
    // therefore at 2.5 - 0.2 = 2.3, the limit the camera must stay within below.
    wall.transform.SetPosition(her + Vector3(back.x, 0, back.y) * 2.5f);
    wall.transform.SetRotation(math::LookRotation(Vector3(back.x, 0, back.y)));
    wall.AddComponent<BoxCollider>().SetSize({10, 10, 0.4f});
    Frames(1);
    const Vector3 now = camera.Position() - heroine.transform.Position();
    EXPECT_LT(glm::length(Vector2(now.x, now.z)), 2.3f);
    // The lower bound keeps the camera from passing by collapsing onto her.
    EXPECT_GT(glm::length(Vector2(now.x, now.z)), 1.0f);
}

// Counts the heroine's entries into the trigger it sits on.
class Destination : public Behaviour {
public:
    int entries = 0;
    // Adds 1 for a collider tagged Player and 0 for others, so the ground or a prop cannot raise
    // the count.
    void OnTriggerEnter(Collider& other) override { entries += other.gameObject().CompareTag("Player"); }
};

TEST_F(GamePlay, TheWalkingHeroineEntersATriggerOnce) {
    Play(3);
    Game().StartGamePlay();
    const Vector3 start = Heroine()->transform.Position();
    GameObject& spot = GameObject::Create("Spot");
    // Halfway to the destination at 6, so she walks in and out again. One entry then means that
    // the event does not repeat while she is inside.
    spot.transform.SetPosition(start + Vector3(0, 1, 3));
    spot.AddComponent<BoxCollider>().SetIsTrigger(true);
    auto& destination = spot.AddComponent<Destination>();
    auto* controller = Heroine()->GetComponent<ThirdPersonController>();
    controller->SetDestination(start + Vector3(0, 0, 6));
    Seconds(4);
    EXPECT_FALSE(controller->HasDestination());
    EXPECT_EQ(destination.entries, 1);
}

TEST_F(GamePlay, HandedOverWhenReadyTheHeroineStandsUntilTheMeshComesThenWalks) {
    NavMeshWorld& world = engine->Service<NavMeshWorld>();
    // Set before Play, so that the mesh build the level starts already runs in this mode.
    world.SetHandOver(NavMeshWorld::HandOver::WhenReady);
    Play(3);
    Game().StartGamePlay();
    // Without a build still pending, the waiting part below would check nothing.
    ASSERT_TRUE(world.Pending()) << "the world's mesh was built within two frames";
    auto* controller = Heroine()->GetComponent<ThirdPersonController>();
    const Vector3 start = Heroine()->transform.Position();
    const Vector3 target = start + Vector3(0, 0, 6);
    // The order is accepted although there is no mesh yet. It is kept through the wait and carried
    // out once the mesh comes.
    ASSERT_TRUE(controller->SetDestination(target));
    const auto across = [](const Vector3& a, const Vector3& b) { return glm::length(Vector2(a.x - b.x, a.z - b.z)); };
    // A bounded poll for the worker; the frames meanwhile keep to the wall clock.
    for (int i = 0; i < 600 && world.Pending(); ++i) {
        Frames(1);
        // Checked after the frame, so the frame in which the mesh arrives is covered too: she may
        // not jump ahead in it.
        EXPECT_LT(across(Heroine()->transform.Position(), start), 0.01f) << "she stands while she waits";
    }
    // The loop also ends after 600 frames; this tells a build that never finished from one that
    // did.
    ASSERT_FALSE(world.Pending());
    EXPECT_TRUE(controller->HasDestination());
    Seconds(4);
    EXPECT_FALSE(controller->HasDestination()) << "she got there";
    EXPECT_LT(across(Heroine()->transform.Position(), target), 0.5f);
}

TEST_F(GamePlay, FallingOffTheWorldPutsHerBackAtTheSpawnPoint) {
    Play(3);
    Game().StartGamePlay();
    GameObject& heroine = *Heroine();
    heroine.transform.SetPosition({500, 5, 500});  // beyond the ground
    // Long enough to fall and be put back. The distance below includes height, so she must be
    // standing at the spawn point, not still falling above it.
    Seconds(4);
    const Vector3 start = Game().LevelStartPoints[3].SpawnPoint->Position();
    EXPECT_LT(glm::length(heroine.transform.Position() - start), 0.5f);
}

TEST_F(GamePlay, TheFirstLevelsSafetyNet) {
    Play(0);
    Game().StartGamePlay();
    Seconds(0.2);
    auto* controller = Heroine()->GetComponent<ThirdPersonController>();
    // Read first, so that the true at the end is known to be a change.
    EXPECT_FALSE(controller->isImmortal);
    // Removed at once rather than at the end of a frame, so a single frame is enough for the level
    // to be made again.
    DestroyImmediate(GameObject::Find("Level1(Clone)"));
    Frames(1);
    EXPECT_NE(GameObject::Find("Level1(Clone)"), nullptr);
    // StartGamePlay leaves the HUD off on level 0, as the first Spawning row shows, yet it is on
    // once the level is back.
    EXPECT_TRUE(Active(Game().Hud));
    // Three units up, off the ground: within two frames she must have become immortal.
    Heroine()->transform.SetPosition(Heroine()->transform.Position() + Vector3(0, 3, 0));
    Frames(2);
    EXPECT_TRUE(controller->isImmortal);
}

TEST_F(GamePlay, TheHeaderShowsTheCoins) {
    engine->LoadSceneNow(0);
    // Added to an empty store, so the balance is 42. It is set before the header is made, and no
    // frame runs before the text is read, so the header must fill it in while being instantiated.
    GameConstants::SetCoins(42);
    MenuManager::Instance->InstantiateMenu(MenuManager::Instance->Header);
    EXPECT_EQ(HeaderListener::Instance->Coins->text, "42");
}

}  // namespace
}  // namespace kiko
