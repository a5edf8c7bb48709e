// Navigation over the shipped world (the World/ templates of the gameplay scene): building its
// mesh from the static colliders, building it again (a scene loaded again reuses the tile), and a frame of 20 agents walking between points all over it,
// each sent on to the next point as it arrives.
//
// Run: nav_bench [--benchmark_filter=REGEX].

#include "BenchSupport.h"

#include "platform/engine/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60;

/// An engine with the shipped world's templates in its scene and nothing else.
class WorldScene {
public:
    WorldScene() : m_engine(kiko::EngineConfig{KIKO_ASSETS_DIR, {}, {}, {}, {}}) {
        for (const char* part : {"World/Ground", "World/Shelter", "World/Home", "World/AppleTree", "World/Lake",
                                 "World/Bridge", "World/Field", "World/Arena", "World/HutSite", "World/Paths"})
            kiko::Instantiate(kiko::Resources::Load(part));
        m_engine.Frame(kFrame);
    }
    kiko::Engine& Engine() { return m_engine; }

private:
    kiko::Engine m_engine;
};

void BM_WorldMeshBuild(benchmark::State& state) {
    WorldScene scene;
    int colliders = 0;
    const kiko::NavMeshGeometry geometry = kiko::NavMeshGeometry::FromStaticColliders(&colliders);
    int polygons = 0;
    for (auto _ : state) {
        // A world of its own each time: a world reuses its last build for the same geometry.
        kiko::NavMeshWorld world(scene.Engine());
        if (!world.Build(geometry)) state.SkipWithError("the mesh was not built");
        polygons = world.PolygonCount();
    }
    state.counters["colliders"] = colliders;
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_WorldMeshBuild)->Unit(benchmark::kMillisecond);

void BM_WorldMeshBuiltAgain(benchmark::State& state) {
    WorldScene scene;
    const kiko::NavMeshGeometry geometry = kiko::NavMeshGeometry::FromStaticColliders();
    auto& world = scene.Engine().Service<kiko::NavMeshWorld>();
    for (auto _ : state) {
        if (!world.Build(geometry)) state.SkipWithError("the mesh was not built");
    }
}
BENCHMARK(BM_WorldMeshBuiltAgain)->Unit(benchmark::kMicrosecond);

/// Twenty agents crossing the world between points of a fixed round, the frame loop running.
class Walkers {
public:
    Walkers() {
        auto& world = m_scene.Engine().Service<kiko::NavMeshWorld>();
        world.Build(kiko::NavMeshGeometry::FromStaticColliders());
        for (int i = 0; i < 20; ++i) {
            kiko::GameObject& walker = kiko::GameObject::Create("Walker" + std::to_string(i));
            walker.transform.SetPosition(Point(i));
            auto& agent = walker.AddComponent<kiko::NavMeshAgent>();
            agent.speed = 3;
            m_agents.emplace_back(&agent);
            m_next.push_back(i + 1);
        }
        for (int i = 0; i < 20; ++i) Send(i);
    }
    void Frame() {
        for (int i = 0; i < 20; ++i)
            if (!m_agents[static_cast<std::size_t>(i)]->isWalking()) Send(i);
        m_scene.Engine().Frame(kFrame);
    }
    [[nodiscard]] std::string Problem() const {
        for (const auto& agent : m_agents)
            if (!agent->isWalking()) return "an agent did not find its way";
        return {};
    }

private:
    /// Points on open ground all over the world, in a fixed order.
    static kiko::Vector3 Point(int i) {
        static constexpr std::array<std::array<float, 2>, 12> kPoints{{{-40, -40}, {0, -20}, {40, -40}, {20, 0},
                                                                       {40, 40}, {0, 30}, {-40, 40}, {-20, 0},
                                                                       {10, 14}, {-10, -12}, {30, -12}, {-30, 8}}};
        const auto& p = kPoints[static_cast<std::size_t>(i) % kPoints.size()];
        return {p[0], 0, p[1]};
    }
    void Send(int i) {
        const auto k = static_cast<std::size_t>(i);
        m_agents[k]->SetDestination(Point(m_next[k]));
        m_next[k] += 5;
    }

    WorldScene m_scene;
    std::vector<kiko::Ref<kiko::NavMeshAgent>> m_agents;
    std::vector<int> m_next;
};

void BM_TwentyAgentsFrame(benchmark::State& state) {
    Walkers walkers;
    kiko::bench::CountedFrames(state, walkers);
}
BENCHMARK(BM_TwentyAgentsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
