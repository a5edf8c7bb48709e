// 1,000 animators, each cycling through three states of one controller: a looping idle whose
// clip sways the animator's object and turns a child, left at an exit time when a bool is set; a
// kick taken on a trigger, whose clip steps a scale, with a state handler and an event, that
// returns at its end; and a hit chosen by a float. Every frame some animators get a trigger or a
// value from "game code", so transitions, handlers, events and clips all run. Reports the time of
// one frame and the heap allocations of a steady frame (goal: 0).
//
// Run: animator_bench [--benchmark_filter=REGEX].

#include "BenchSupport.h"
#include "CountingAllocator.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kAnimators = 1000;

/// Counts its updates, so that the handler does some work.
class CountingSMB final : public kiko::StateMachineBehaviour {
public:
    void OnStateUpdate(kiko::Animator& /*animator*/, const kiko::AnimatorStateInfo& info, int /*layer*/) override {
        if (info.normalizedTime > 0.5f) ++updates;
    }
    int updates = 0;
};
KIKO_STATE_MACHINE_BEHAVIOUR(CountingSMB);

/// Receives the kick's event.
class Impact : public kiko::Behaviour {
public:
    static void Describe(kiko::TypeInfo<Impact>& t) { t.Method("Strike", &Impact::Strike); }
    void Strike() { ++strikes; }
    static inline long strikes = 0;
};
KIKO_COMPONENT(Impact);

constexpr const char* kFighter = R"({
  "parameters": [ { "name": "Kick", "type": "Trigger" }, { "name": "Rest", "type": "Bool" },
                  { "name": "Combo", "type": "Float" } ],
  "clips": [
    { "name": "Sway", "length": 1, "curves": [
      { "property": "Position", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [0.2, 0, 0] },
                                          { "time": 1, "value": [0, 0, 0] } ] },
      { "path": "Arm", "property": "Rotation", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 90, 0] } ] } ] },
    { "name": "Kick", "length": 0.4, "curves": [
      { "path": "Arm", "property": "Scale", "interpolation": "Step",
        "keys": [ { "time": 0, "value": [1, 1, 1] }, { "time": 0.2, "value": [1.5, 1, 1] } ] } ] } ],
  "states": [
    { "name": "Idle", "clip": "Sway", "loop": true,
      "transitions": [ { "to": "Kick", "conditions": [ { "parameter": "Kick", "mode": "If" } ] },
                       { "to": "Hit", "conditions": [ { "parameter": "Combo", "mode": "Greater", "threshold": 0.5 } ] },
                       { "to": "Rest", "exitTime": 0.9, "conditions": [ { "parameter": "Rest", "mode": "If" } ] } ] },
    { "name": "Kick", "clip": "Kick", "behaviours": [ "CountingSMB" ], "events": [ { "time": 0.5, "function": "Strike" } ],
      "transitions": [ { "to": "Idle", "exitTime": 1 } ] },
    { "name": "Hit", "length": 0.3, "transitions": [ { "to": "Idle", "exitTime": 1 } ] },
    { "name": "Rest", "length": 0.5, "transitions": [ { "to": "Idle", "exitTime": 1 } ] } ]
})";

class Arena {
public:
    Arena() : m_engine(Config(m_data)) {
        const kiko::GameObject* prototype = kiko::Resources::Load("Fighter");
        for (int i = 0; i < kAnimators && prototype; ++i)
            m_animators.emplace_back(kiko::Instantiate(*prototype).GetComponent<kiko::Animator>());
        for (int i = 0; i < 120; ++i) Frame();  // every state entered, every handler made
    }

    /// One frame: a few animators are told to kick, rest or take a hit first.
    void Frame() {
        const std::size_t n = m_animators.size();
        for (std::size_t k = 0; k < 10 && n > 0; ++k) {
            kiko::Animator& animator = *m_animators[(m_next + k * 97) % n];
            switch ((m_next + k) % 3) {
                case 0: animator.SetTrigger("Kick"); break;
                case 1: animator.SetBool("Rest", k % 2 == 0); break;
                case 2: animator.SetFloat("Combo", k % 2 == 0 ? 0.8f : 0.2f); break;
            }
        }
        m_next = (m_next + 13) % (n == 0 ? 1 : n);
        m_engine.Frame(kFrame);
    }
    [[nodiscard]] std::size_t Count() const { return m_animators.size(); }

private:
    static kiko::EngineConfig Config(const kiko::bench::TempDir& data) {
        data.Write("Animators/Fighter.json", kFighter);
        data.Write("Resources/Fighter.json", R"({
          "components": [ { "type": "Impact" }, { "type": "Animator", "runtimeAnimatorController": "Animators/Fighter" } ],
          "children": [ { "name": "Arm" } ] })");
        return kiko::EngineConfig{data.Path(), {}, {}, {}, {}};
    }

    kiko::bench::TempDir m_data;
    kiko::Engine m_engine;
    std::vector<kiko::Ref<kiko::Animator>> m_animators;
    std::size_t m_next = 0;
};

void BM_AnimatorFrame1000WithTransitionsAndClips(benchmark::State& state) {
    Arena arena;
    if (arena.Count() != kAnimators) {
        state.SkipWithError("the fighter template did not load");
        return;
    }
    kiko::bench::AllocationTally tally;
    const long strikesBefore = Impact::strikes;
    for (auto _ : state) {
        const kiko::bench::CountAllocations counting(tally);
        arena.Frame();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(tally.count) / frames;
    state.counters["events_per_frame"] = static_cast<double>(Impact::strikes - strikesBefore) / frames;
    state.SetItemsProcessed(state.iterations() * kAnimators);
    if (tally.count != 0) state.SetLabel("steady frames allocate; KIKO_BENCH_TRACE_ALLOCS=1 shows where");
}
BENCHMARK(BM_AnimatorFrame1000WithTransitionsAndClips)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
