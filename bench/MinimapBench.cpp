// The minimap's frame: 50 marked destinations around a heroine who turns and walks a small
// circle, each icon placed and faded (or kept hidden) every frame, on the shipped minimap
// template. Steady play, where no marker crosses the radar's edges, should allocate nothing
// (KIKO_BENCH_TRACE_ALLOCS=1 shows where it does); showing or hiding an icon (de)activates its
// object, which is the engine's activation pass and its cost.
//
// Run: minimap_bench [--benchmark_filter=REGEX].

#include "BenchSupport.h"

#include "motion/MapCanvasController.h"
#include "motion/MapMarker.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/controller/ThirdPersonController.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kMarkers = 50;

/// The shipped assets, a game controller with a plain player, the minimap (faded rim up to 20
/// units) and 50 markers spread from 2.25 to 26.75 units away (inside, on the faded rim and
/// beyond), with their icons made. No marker lies within 0.25 units of the radar's edges.
class MinimapScene {
public:
    MinimapScene() : m_engine(kiko::EngineConfig{KIKO_ASSETS_DIR, {}, {}, {}, {}}) {
        kiko::GameObject& controllerObject = kiko::GameObject::Create("GameController");
        controllerObject.SetActive(false);
        auto& controller = controllerObject.AddComponent<kiko::ThirdPersonGameController>();
        m_player = &kiko::GameObject::Create("Player");
        controller.currentPlayer = m_player;
        controllerObject.SetActive(true);

        auto& minimap = *kiko::Instantiate(kiko::Resources::Load("Hud/Minimap")).GetComponent<kiko::MapCanvasController>();
        minimap.hideOutOfRadius = false;
        minimap.maxRadarDistance = 20;
        const auto sprite = kiko::Asset<kiko::Sprite>::Load("Sprites/MapMarker");
        for (int i = 0; i < kMarkers; ++i) {
            kiko::GameObject& destination = kiko::GameObject::Create("Destination" + std::to_string(i));
            const float angle = static_cast<float>(i) * 0.7f;
            const float distance = 2.25f + static_cast<float>(i) * 0.5f;
            destination.transform.SetPosition({distance * std::cos(angle), 0, distance * std::sin(angle)});
            auto& marker = destination.AddComponent<kiko::MapMarker>();
            marker.markerSprite = sprite;
            m_markers.emplace_back(&marker);
        }
        m_engine.RunFor(1, kFrame);
    }

    /// One frame of play: the heroine first steps along a circle of 0.1 units and turns a degree.
    void Frame() {
        m_step += 0.05f;
        m_player->transform.SetPosition({0.1f * std::cos(m_step), 0, 0.1f * std::sin(m_step)});
        m_player->transform.Rotate({0, 1, 0});
        m_engine.Frame(kFrame);
    }
    /// Empty when every marker has its icon, else what is wrong.
    [[nodiscard]] std::string Problem() const {
        for (const auto& marker : m_markers)
            if (!marker || !marker->marked) return "a marker has no icon";
        return {};
    }

private:
    kiko::Engine m_engine;
    kiko::GameObject* m_player = nullptr;
    float m_step = 0;
    std::vector<kiko::Ref<kiko::MapMarker>> m_markers;
};

void BM_MinimapFrameWith50Markers(benchmark::State& state) {
    MinimapScene scene;
    const std::uint64_t allocations = kiko::bench::CountedFrames(state, scene);
    state.SetItemsProcessed(state.iterations() * kMarkers);
    if (allocations != 0) state.SetLabel("steady frames allocate; KIKO_BENCH_TRACE_ALLOCS=1 shows where");
}
BENCHMARK(BM_MinimapFrameWith50Markers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
