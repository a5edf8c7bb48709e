// A level's frame in the shipped gameplay scene: the world, the HUD with its minimap, the level
// template with all its objects, and the heroine walking back and forth between two points of
// the level's route. The heaviest templates are measured: the field level (most objects) and the
// bridge run (hurdles and checkpoints on her way). The goal is 167 µs a frame, 1 % of a 60 Hz
// frame.
//
// Run: level_bench [--benchmark_filter=REGEX].

#include "BenchSupport.h"

#include "game/GamePlayManager.h"
#include "game/MenuManager.h"
#include "platform/anim/Timeline.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/controller/ThirdPersonController.h"
#include "shared/GameConstants.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60;

/// The gameplay scene on level `index` in a fresh profile, the heroine in play. Without the
/// loading scene (and so without the ad plug-in and its network checks): the menu spawner is made
/// here with the shipped level list.
class LevelScene {
public:
    LevelScene(int index, kiko::Vector3 from, kiko::Vector3 to)
        : m_profile(std::filesystem::temp_directory_path() / ("kiko-level-bench-" + std::to_string(index))),
          m_engine(Config(m_profile)),
          m_from(from),
          m_to(to) {
        kiko::GameObject& spawner = kiko::GameObject::Create("MenuManager");
        spawner.SetActive(false);
        auto& menus = spawner.AddComponent<kiko::MenuManager>();
        menus.Levels = {"Level1",  "Level2",  "Level3",  "Level4",  "Level5",  "Level14", "Level6",
                        "Level7",  "Level8",  "Level9",  "Level10", "Level11", "Level12", "Level13",
                        "Level15", "Level16", "Level17", "Level18", "Level19", "Level20"};
        menus.LevelComplete = "LevelComplete";
        menus.Loading = "Loading";
        menus.WaitForAd = "WaitForAd";
        spawner.SetActive(true);
        kiko::GameConstants::SetLevels(index);
        m_engine.LoadSceneNow(2);
        m_engine.RunFor(0.1, kFrame);
        m_level = kiko::GameObject::Find(menus.Levels.at(static_cast<std::size_t>(index)) + "(Clone)");
        if (!m_level) return;
        kiko::GameObject::Find(m_level->Name() + "/OpeningCutscene")->GetComponent<kiko::Timeline>()->Skip();
        m_engine.RunFor(1, kFrame);
        if (kiko::GameObject* heroine = kiko::ThirdPersonGameController::Instance->currentPlayer.Get())
            m_walker = heroine->GetComponent<kiko::ThirdPersonController>();
    }
    ~LevelScene() {
        std::error_code ec;
        std::filesystem::remove_all(m_profile, ec);
    }
    LevelScene(const LevelScene&) = delete;
    LevelScene& operator=(const LevelScene&) = delete;

    /// One frame of play; she turns back at either end of her walk.
    void Frame() {
        if (!m_walker->HasDestination()) {
            m_forth = !m_forth;
            m_walker->SetDestination(m_forth ? m_to : m_from);
        }
        m_engine.Frame(kFrame);
    }
    /// Empty when the level is in play, else what is wrong.
    [[nodiscard]] std::string Problem() const {
        if (!m_level) return "the level was not instantiated";
        if (!m_walker) return "the heroine is not in play";
        return {};
    }
    [[nodiscard]] std::size_t Objects() const {
        std::size_t n = 0;
        m_engine.ForEachObject([&n](const kiko::GameObject&) { return ++n > 0; });
        return n;
    }

private:
    static kiko::EngineConfig Config(const std::filesystem::path& profile) {
        std::filesystem::create_directories(profile);
        return kiko::EngineConfig{KIKO_ASSETS_DIR, {}, profile / "prefs.db", profile, {}};
    }

    std::filesystem::path m_profile;
    kiko::Engine m_engine;
    kiko::Vector3 m_from;
    kiko::Vector3 m_to;
    bool m_forth = false;
    kiko::Ref<kiko::GameObject> m_level;
    kiko::Ref<kiko::ThirdPersonController> m_walker;
};

void LevelFrame(benchmark::State& state, int index, kiko::Vector3 from, kiko::Vector3 to) {
    LevelScene scene(index, from, to);
    kiko::bench::CountedFrames(state, scene);
    state.counters["objects"] = static_cast<double>(scene.Objects());
}

// The field level: between the start and the seeds, over the plaza and its path.
void BM_FieldLevelFrame(benchmark::State& state) { LevelFrame(state, 12, {-10, 0, -2}, {-18, 0, 0}); }
BENCHMARK(BM_FieldLevelFrame)->Unit(benchmark::kMicrosecond);

// The bridge run: along the deck, through the hurdles' volumes and the checkpoints.
void BM_BridgeLevelFrame(benchmark::State& state) { LevelFrame(state, 7, {0, 0, 41}, {0, 0, 55}); }
BENCHMARK(BM_BridgeLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
