// Benchmarks of the engine's hot paths: one frame over a large scene, the heap allocations of a
// steady frame, and instantiating and destroying a 50-object template.
//
// Run: engine_bench [--benchmark_filter=REGEX]. The allocation count of a steady frame should
// be 0; when it is not, KIKO_BENCH_TRACE_ALLOCS=1 prints where each allocation comes from.

#include "BenchSupport.h"
#include "CountingAllocator.h"

#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kObjects = 1000;
constexpr int kBehavioursPerObject = 10;
constexpr int kBehaviours = kObjects * kBehavioursPerObject;
constexpr double kRoutineWait = 5;  // game seconds each routine of the frame scene waits

using kiko::bench::TempDir;

// ---- The frame scene: 10,000 behaviours on 1,000 objects, 1,000 waiting routines ----------

/// Moves its object a little in Update and reads it back in LateUpdate; the first one of each
/// object also runs a routine that waits on game time forever.
class Drifter : public kiko::Behaviour {
public:
    static inline int starts = 0;
    static inline int resumes = 0;

    void Start() override { ++starts; }
    void Update() override {
        kiko::Transform& t = transform();
        t.SetLocalPosition(t.LocalPosition() + m_velocity * kiko::Time::deltaTime());
    }
    void LateUpdate() override { m_travelled += transform().LocalPosition().x; }

    kiko::Routine Wait() {
        for (;;) {
            co_await kiko::WaitForSeconds(kRoutineWait);
            ++resumes;
        }
    }

private:
    kiko::Vector3 m_velocity{0.5f, 0, 0.25f};
    float m_travelled = 0;
};

/// An engine over an empty data folder (no preference store) holding the frame scene, with
/// its first frames run so that every Start has happened and every routine woke once.
class FrameScene {
public:
    FrameScene() : m_engine(kiko::EngineConfig{m_assets.Path(), {}, {}, {}, {}}) {
        Drifter::starts = 0;
        Drifter::resumes = 0;
        for (int i = 0; i < kObjects; ++i) {
            kiko::GameObject& object = kiko::GameObject::Create("Drifter" + std::to_string(i));
            Drifter& first = object.AddComponent<Drifter>();
            for (int j = 1; j < kBehavioursPerObject; ++j) object.AddComponent<Drifter>();
            first.StartRoutine(first.Wait());
        }
        // Past the routines' first wake, so that the scheduler's lists have grown to their size.
        m_engine.RunFor(kRoutineWait + 0.5, kFrame);
    }

    kiko::Engine& Engine() { return m_engine; }
    /// Empty when the scene is as intended, else what is wrong with it.
    [[nodiscard]] std::string Problem() const {
        if (Drifter::starts != kBehaviours)
            return "only " + std::to_string(Drifter::starts) + " of " + std::to_string(kBehaviours) + " behaviours started";
        return {};
    }

private:
    TempDir m_assets;  // before the engine, which reads it
    kiko::Engine m_engine;
};

void BM_FrameWith10kBehaviours(benchmark::State& state) {
    FrameScene scene;
    if (const std::string problem = scene.Problem(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    for (auto _ : state) scene.Engine().Frame(kFrame);
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_FrameWith10kBehaviours)->Unit(benchmark::kMicrosecond);

// Counts the heap allocations of steady frames of the same scene. The measured 20 s of frames
// include the routines' waits ending and starting again.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    FrameScene scene;
    if (const std::string problem = scene.Problem(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    kiko::Engine& engine = scene.Engine();
    const int resumesBefore = Drifter::resumes;

    kiko::bench::AllocationTally tally;
    for (auto _ : state) {
        const kiko::bench::CountAllocations counting(tally);
        engine.Frame(kFrame);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(tally.count) / frames;
    state.counters["bytes_per_frame"] = static_cast<double>(tally.bytes) / frames;
    state.counters["routine_resumes"] = Drifter::resumes - resumesBefore;
    if (tally.count != 0) state.SetLabel("steady frames allocate; KIKO_BENCH_TRACE_ALLOCS=1 shows where");
}
// 20 s of game time: crosses the end of the routines' waits once.
BENCHMARK(BM_SteadyFrameAllocations)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// ---- Instantiate and destroy a 50-object template ------------------------------------------

/// Moves towards a target object of its own tree.
class BenchMover : public kiko::Behaviour {
public:
    float speed = 1;
    kiko::Ref<kiko::GameObject> target;

    static void Describe(kiko::TypeInfo<BenchMover>& t) {
        t.Field("speed", &BenchMover::speed);
        t.Field("target", &BenchMover::target);
    }

    void Update() override {
        if (kiko::GameObject* goal = target.Get()) {
            kiko::Transform& t = transform();
            t.SetPosition(kiko::math::MoveTowards(t.Position(), goal->transform.Position(), speed * kiko::Time::deltaTime()));
        }
    }
};
KIKO_COMPONENT(BenchMover);

/// Turns its object at a fixed rate.
class BenchSpinner : public kiko::Behaviour {
public:
    kiko::Vector3 degreesPerSecond{0, 90, 0};

    static void Describe(kiko::TypeInfo<BenchSpinner>& t) { t.Field("degreesPerSecond", &BenchSpinner::degreesPerSecond); }

    void Update() override { transform().Rotate(degreesPerSecond * kiko::Time::deltaTime()); }
};
KIKO_COMPONENT(BenchSpinner);

constexpr int kBranches = 7;
constexpr int kTreeObjects = 1 + kBranches * 7;  // root; per branch: itself, 2 twigs, 4 leaves
static_assert(kTreeObjects == 50);

// The template: a root with seven branches of two twigs of two leaves each. The root and every
// branch carry a mover aimed at a leaf inside the tree, every twig a spinner.
kiko::Json Tree50() {
    auto node = [](const std::string& name, kiko::Vector3 position) {
        return kiko::Json{{"name", name}, {"position", kiko::Json::array({position.x, position.y, position.z})}};
    };
    kiko::Json root{{"name", "Tree50"},
                    {"tag", "Untagged"},
                    {"components", kiko::Json::array({kiko::Json{{"type", "BenchMover"},
                                                                 {"speed", 2.5},
                                                                 {"target", "Branch3/Twig1/Leaf0"}}})}};
    kiko::Json branches = kiko::Json::array();
    for (int b = 0; b < kBranches; ++b) {
        const std::string branchName = "Branch" + std::to_string(b);
        kiko::Json branch = node(branchName, {static_cast<float>(b), 1, 0});
        branch["rotation"] = kiko::Json::array({0, 45 * b, 0});
        branch["components"] = kiko::Json::array(
            {kiko::Json{{"type", "BenchMover"}, {"speed", 0.5 + b}, {"target", branchName + "/Twig0/Leaf1"}}});
        kiko::Json twigs = kiko::Json::array();
        for (int w = 0; w < 2; ++w) {
            kiko::Json twig = node("Twig" + std::to_string(w), {0, 0.5f, static_cast<float>(w)});
            twig["scale"] = kiko::Json::array({0.8, 0.8, 0.8});
            twig["components"] = kiko::Json::array(
                {kiko::Json{{"type", "BenchSpinner"}, {"enabled", true}, {"degreesPerSecond", {0, 30 * (w + 1), 0}}}});
            kiko::Json leaves = kiko::Json::array();
            for (int l = 0; l < 2; ++l) leaves.push_back(node("Leaf" + std::to_string(l), {0.1f * l, 0.25f, 0}));
            twig["children"] = std::move(leaves);
            twigs.push_back(std::move(twig));
        }
        branch["children"] = std::move(twigs);
        branches.push_back(std::move(branch));
    }
    root["children"] = std::move(branches);
    return root;
}

int CountObjects(const kiko::GameObject& object) {
    int n = 1;
    for (const auto& child : object.transform.Children()) n += CountObjects(*child);
    return n;
}

// Empty when a clone of the template is as intended: 50 objects, and the root's mover aimed at
// the clone's own leaf rather than the prototype's.
std::string CheckClone(kiko::GameObject& clone) {
    if (const int n = CountObjects(clone); n != kTreeObjects)
        return "the clone has " + std::to_string(n) + " objects, not " + std::to_string(kTreeObjects);
    const auto* mover = clone.GetComponent<BenchMover>();
    kiko::Transform* leaf = clone.transform.Find("Branch3/Twig1/Leaf0");
    if (!mover || !leaf || mover->target.Get() != &leaf->Owner())
        return "the clone's mover does not aim at the clone's own leaf";
    return {};
}

// Each iteration clones the template into the scene (Awake and OnEnable run) and destroys the
// clone at once. A real game runs frames between such calls, which is where the engine empties
// its start queue and compacts its update lists, so an untimed frame runs every 64 iterations.
void BM_InstantiateDestroy50(benchmark::State& state) {
    TempDir assets;
    assets.Write("Resources/Bench/Tree50.json", Tree50().dump(2));
    kiko::Engine engine(kiko::EngineConfig{assets.Path(), {}, {}, {}, {}});
    const kiko::GameObject* prototype = nullptr;
    try {
        prototype = engine.LoadTemplate("Bench/Tree50");
    } catch (const kiko::DataError& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (!prototype) {
        state.SkipWithError("Resources/Bench/Tree50.json was not found");
        return;
    }
    {
        kiko::GameObject& clone = kiko::Instantiate(*prototype);
        const std::string problem = CheckClone(clone);
        engine.DestroyImmediate(&clone);
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
    }
    engine.Frame(kFrame);

    kiko::bench::AllocationTally tally;
    std::int64_t sinceFrame = 0;
    for (auto _ : state) {
        {
            const kiko::bench::CountAllocations counting(tally);
            kiko::GameObject& clone = kiko::Instantiate(*prototype);
            engine.DestroyImmediate(&clone);
        }
        if (++sinceFrame == 64) {
            sinceFrame = 0;
            state.PauseTiming();
            engine.Frame(kFrame);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * kTreeObjects);
    state.counters["allocs_per_instance"] = static_cast<double>(tally.count) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InstantiateDestroy50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
