// How the engine's costs grow with the world: a frame with many routines waiting on a timer
// (it must cost what wakes, not what waits), destroying many roots and loading a large scene
// (linear), the Update pass against a plain virtual-call loop over the same objects, and the
// allocations of steady frames with physics after the first contacts.

#include "BenchSupport.h"
#include "CountingAllocator.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using kiko::bench::TempDir;

constexpr double kFrame = 1.0 / 60;

/// Waits on a 5 s game-time timer, over and over.
class Sleeper : public kiko::Behaviour {
public:
    kiko::Routine Sleep() {
        for (;;) co_await kiko::WaitForSeconds(5);
    }
};

// One frame with N routines waiting on a 5 s timer (ten per behaviour); the frames measured all
// fall inside the wait, so nothing wakes.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    TempDir assets;
    kiko::Engine engine(kiko::EngineConfig{assets.Path(), {}, {}, {}, {}});
    const auto routines = state.range(0);
    for (std::int64_t i = 0; i < routines / 10; ++i) {
        auto& sleeper = kiko::GameObject::Create("S").AddComponent<Sleeper>();
        for (int r = 0; r < 10; ++r) sleeper.StartRoutine(sleeper.Sleep());
    }
    engine.Frame(kFrame);
    for (auto _ : state) engine.Frame(kFrame);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(250)->Unit(benchmark::kMicrosecond);

// Destroying N roots, each running a routine, in one frame's end.
void BM_DestroyRoots(benchmark::State& state) {
    TempDir assets;
    kiko::Engine engine(kiko::EngineConfig{assets.Path(), {}, {}, {}, {}});
    std::vector<kiko::GameObject*> roots;
    for (auto _ : state) {
        state.PauseTiming();
        roots.clear();
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            kiko::GameObject& root = kiko::GameObject::Create("R");
            auto& sleeper = root.AddComponent<Sleeper>();
            sleeper.StartRoutine(sleeper.Sleep());
            roots.push_back(&root);
        }
        state.ResumeTiming();
        for (kiko::GameObject* root : roots) kiko::Destroy(root);
        engine.Frame(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DestroyRoots)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

// Loading a scene of 5,000 objects (50 roots of 99 children each) over the same scene: the old
// one is destroyed, the new one read and activated.
void BM_SceneLoad5k(benchmark::State& state) {
    TempDir assets;
    kiko::Json roots = kiko::Json::array();
    for (int r = 0; r < 50; ++r) {
        kiko::Json children = kiko::Json::array();
        for (int c = 0; c < 99; ++c) children.push_back(kiko::Json{{"name", "C" + std::to_string(c)}});
        roots.push_back(kiko::Json{{"name", "R" + std::to_string(r)}, {"children", std::move(children)}});
    }
    assets.Write("Scenes/BuildList.json", R"({ "scenes": ["Big"] })");
    assets.Write("Scenes/Big.json", kiko::Json{{"objects", std::move(roots)}}.dump());
    kiko::Engine engine(kiko::EngineConfig{assets.Path(), {}, {}, {}, {}});
    try {
        engine.LoadSceneNow(0);
    } catch (const kiko::DataError& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) engine.LoadSceneNow(0);
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_SceneLoad5k)->Unit(benchmark::kMillisecond);

// ---- The Update pass against a virtual-call loop ---------------------------------------------

class Stepper : public kiko::Behaviour {
public:
    float x = 0;
    void Update() override { x += kiko::Time::deltaTime(); }
};

/// N behaviours with an Update, one on each of N objects, all started.
class StepperScene {
public:
    explicit StepperScene(std::int64_t count) : m_engine(kiko::EngineConfig{m_assets.Path(), {}, {}, {}, {}}) {
        for (std::int64_t i = 0; i < count; ++i)
            steppers.push_back(&kiko::GameObject::Create("O").AddComponent<Stepper>());
        m_engine.Frame(kFrame);
    }
    kiko::Engine& Engine() { return m_engine; }
    std::vector<kiko::Behaviour*> steppers;

private:
    TempDir m_assets;
    kiko::Engine m_engine;
};

// The engine's whole frame over the scene: what it adds to the calls themselves. Per item, it
// should stay flat from 1k to 100k.
void BM_EngineUpdate(benchmark::State& state) {
    StepperScene scene(state.range(0));
    for (auto _ : state) scene.Engine().Frame(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineUpdate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same Update calls made by hand through the base class, the floor for the pass above.
void BM_VirtualUpdate(benchmark::State& state) {
    StepperScene scene(state.range(0));
    for (auto _ : state) {
        for (kiko::Behaviour* b : scene.steppers) b->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VirtualUpdate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// ---- Finds and activation in steady play -----------------------------------------------------

// A find by path and hiding and showing a panel with components, as menus and HUDs do every so
// often: after the first time, none of it allocates.
void BM_FindAndToggleAllocations(benchmark::State& state) {
    TempDir assets;
    kiko::Engine engine(kiko::EngineConfig{assets.Path(), {}, {}, {}, {}});
    for (int i = 0; i < 200; ++i) kiko::GameObject::Create("Filler" + std::to_string(i));
    kiko::GameObject& canvas = kiko::GameObject::Create("Canvas");
    kiko::GameObject& panel = kiko::GameObject::Create("Panel");
    panel.transform.SetParent(&canvas.transform);
    for (int i = 0; i < 5; ++i) {
        kiko::GameObject& item = kiko::GameObject::Create("Item" + std::to_string(i));
        item.transform.SetParent(&panel.transform);
        item.AddComponent<Stepper>();
    }
    for (int i = 0; i < 64; ++i) {  // the lists grow to what 64 toggles between frames need
        panel.SetActive(false);
        panel.SetActive(true);
    }
    engine.Frame(kFrame);

    // Frames in between compact the update lists, as in play: an untimed one every 64 iterations.
    kiko::bench::AllocationTally tally;
    std::int64_t sinceFrame = 0;
    for (auto _ : state) {
        {
            const kiko::bench::CountAllocations counting(tally);
            kiko::GameObject* found = kiko::GameObject::Find("Canvas/Panel/Item3");
            benchmark::DoNotOptimize(found);
            panel.SetActive(false);
            panel.SetActive(true);
        }
        if (++sinceFrame == 64) {
            sinceFrame = 0;
            state.PauseTiming();
            engine.Frame(kFrame);
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_iteration"] = static_cast<double>(tally.count) / static_cast<double>(state.iterations());
    if (tally.count != 0) state.SetLabel("finds or activation allocate; KIKO_BENCH_TRACE_ALLOCS=1 shows where");
}
BENCHMARK(BM_FindAndToggleAllocations)->Unit(benchmark::kMicrosecond);

// ---- Steady frames with physics ----------------------------------------------------------------

void* BulletAllocate(std::size_t size) { return ::operator new(size); }
void BulletFree(void* p) { ::operator delete(p); }

// Crates resting on a ground and a ball rolling along it: after the first contacts, a frame
// (physics steps, contact events, Update) allocates nothing, Bullet's memory included.
void BM_SteadyPhysicsFrameAllocations(benchmark::State& state) {
    btAlignedAllocSetCustom(&BulletAllocate, &BulletFree);
    {
        TempDir assets;
        kiko::Engine engine(kiko::EngineConfig{assets.Path(), {}, {}, {}, {}});
        kiko::GameObject& ground = kiko::GameObject::Create("Ground");
        ground.AddComponent<kiko::BoxCollider>().SetSize({60, 1, 60});
        ground.transform.SetPosition({0, -0.5f, 0});
        for (int i = 0; i < 20; ++i) {
            kiko::GameObject& crate = kiko::GameObject::Create("Crate");
            crate.transform.SetPosition({2.0f * static_cast<float>(i % 5), 0.5f, 2.0f * static_cast<float>(i / 5)});
            crate.AddComponent<kiko::BoxCollider>();
            crate.AddComponent<kiko::Rigidbody>();
        }
        kiko::GameObject& ball = kiko::GameObject::Create("Ball");
        ball.transform.SetPosition({-5, 0.5f, -5});
        ball.AddComponent<kiko::SphereCollider>().SetRadius(0.5f);
        ball.AddComponent<kiko::Rigidbody>().SetVelocity({-1, 0, 0});  // away from the crates
        engine.RunFor(3, kFrame);  // everything has met everything it will meet

        kiko::bench::AllocationTally tally;
        for (auto _ : state) {
            const kiko::bench::CountAllocations counting(tally);
            engine.Frame(kFrame);
        }
        state.counters["allocs_per_frame"] = static_cast<double>(tally.count) / static_cast<double>(state.iterations());
        if (tally.count != 0) state.SetLabel("steady frames allocate; KIKO_BENCH_TRACE_ALLOCS=1 shows where");
    }
    btAlignedAllocSetCustom(nullptr, nullptr);
}
BENCHMARK(BM_SteadyPhysicsFrameAllocations)->Iterations(120)->Unit(benchmark::kMicrosecond);

// ---- Many bodies: what sleeps costs nothing ----------------------------------------------------

// A ground and a 100 × 100 grid of crates 2 m apart on it, each with a Rigidbody when `bodies`.
std::vector<kiko::Rigidbody*> CrateGrid(bool bodies) {
    kiko::GameObject& ground = kiko::GameObject::Create("Ground");
    ground.AddComponent<kiko::BoxCollider>().SetSize({220, 1, 220});
    ground.transform.SetPosition({0, -0.5f, 0});
    std::vector<kiko::Rigidbody*> crates;
    for (int i = 0; i < 10000; ++i) {
        kiko::GameObject& crate = kiko::GameObject::Create("Crate");
        const auto column = static_cast<float>(i % 100);
        const auto row = static_cast<float>(i / 100);  // NOLINT(bugprone-integer-division): whole rows
        crate.transform.SetPosition({2.0f * column - 100, 0.5f, 2.0f * row - 100});
        crate.AddComponent<kiko::BoxCollider>();
        if (bodies) crates.push_back(&crate.AddComponent<kiko::Rigidbody>());
    }
    return crates;
}

// 10,000 crates resting on one ground: a frame once they have all fallen asleep, against one in
// which each is woken just before the frame (so every body and every pair with the ground is
// simulated).
void BM_PhysicsFrame10kCrates(benchmark::State& state) {
    const bool asleep = state.range(0) == 1;
    TempDir assets;
    kiko::Engine engine(kiko::EngineConfig{assets.Path(), {}, {}, {}, {}});
    const std::vector<kiko::Rigidbody*> crates = CrateGrid(true);
    engine.RunFor(4, kFrame);  // settled and asleep
    for (auto _ : state) {
        if (!asleep) {
            state.PauseTiming();
            for (kiko::Rigidbody* crate : crates) crate->WakeUp();
            state.ResumeTiming();
        }
        engine.Frame(kFrame);
    }
    std::size_t sleeping = 0;
    for (const kiko::Rigidbody* crate : crates) sleeping += crate->IsSleeping() ? 1 : 0;
    state.counters["sleeping"] = static_cast<double>(sleeping);
}
BENCHMARK(BM_PhysicsFrame10kCrates)->ArgName("asleep")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same grid of crates without Rigidbodies: 10,000 static colliders, which a frame never visits.
void BM_PhysicsFrame10kStatic(benchmark::State& state) {
    TempDir assets;
    kiko::Engine engine(kiko::EngineConfig{assets.Path(), {}, {}, {}, {}});
    CrateGrid(false);
    engine.RunFor(1, kFrame);
    for (auto _ : state) engine.Frame(kFrame);
}
BENCHMARK(BM_PhysicsFrame10kStatic)->Unit(benchmark::kMicrosecond);

}  // namespace
