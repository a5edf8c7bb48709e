// The mixer's costs. MixSecond: one second of 48 kHz stereo rendered in 512-frame buffers with 16
// voices of the shipped clips playing (the gameplay music and fifteen effects, looping), with the
// heap allocations of that second counted (goal: 0). PlayToFirstSample: a play command queued at
// a random moment against an audio thread that renders a buffer every 512 frames of real time,
// and the time until the first sample of the new sound is rendered (half a buffer on average,
// one at most).
//
// Run: audio_bench [--benchmark_filter=REGEX].

#include "CountingAllocator.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#ifndef KIKO_ASSETS_DIR
#error "KIKO_ASSETS_DIR must name the shipped assets folder"
#endif

namespace {

using kiko::Clip;
using kiko::Mixer;

constexpr int kRate = 48000;
constexpr int kBuffer = 512;

const char* const kClips[] = {"Audio/Gameplay",     "Audio/ButtonSound", "Audio/CollecionSound", "Audio/Type",
                              "Audio/DoorKnock",    "Audio/HitTree",     "Audio/HitByHurdle",    "Audio/TakeDamage",
                              "Audio/WaterSplash",  "Audio/ThrowRock",   "Audio/CookingSound",   "Audio/Yippie",
                              "Audio/Fight/Kick",   "Audio/Fight/Hurt",  "Audio/PutBBQstickFail", "Audio/SuccsfullyHitTheBird"};

void MixSecond(benchmark::State& state) {
    kiko::Engine engine(kiko::EngineConfig{KIKO_ASSETS_DIR, {}, {}, {}, {}});
    std::vector<Clip> clips;
    for (const char* path : kClips) clips.push_back(Clip::Load(path));
    Mixer mixer(kRate);
    for (std::size_t v = 0; v < clips.size(); ++v) mixer.Play(static_cast<int>(v), clips[v]->sound.get(), 0.3f, 0, true);
    std::vector<float> out(2 * kBuffer);
    kiko::bench::AllocationTally tally;
    for (auto _ : state) {
        const kiko::bench::CountAllocations count(tally);
        for (int done = 0; done < kRate; done += kBuffer) mixer.Render(out.data(), kBuffer);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = static_cast<double>(clips.size());
    state.counters["allocs/s of audio"] =
        benchmark::Counter(static_cast<double>(tally.count), benchmark::Counter::kAvgIterations);
}
BENCHMARK(MixSecond)->Unit(benchmark::kMillisecond);

void PlayToFirstSample(benchmark::State& state) {
    kiko::Engine engine(kiko::EngineConfig{KIKO_ASSETS_DIR, {}, {}, {}, {}});
    const Clip click = Clip::Load("Audio/ButtonSound");
    Mixer mixer(kRate);
    using Clock = std::chrono::steady_clock;
    std::atomic<bool> running{true};
    std::atomic<bool> armed{false};
    std::atomic<std::int64_t> heardAt{0};  // ns since the clock's epoch of the first loud sample
    std::thread device([&] {
        std::vector<float> out(2 * kBuffer);
        const auto period = std::chrono::nanoseconds(1'000'000'000LL * kBuffer / kRate);
        Clock::time_point next = Clock::now();
        while (running.load()) {
            const Clock::time_point start = Clock::now();
            mixer.Render(out.data(), kBuffer);
            if (armed.load())
                for (int i = 0; i < kBuffer; ++i)
                    if (std::abs(out[2 * static_cast<std::size_t>(i)]) > 1e-4f) {
                        // A real device plays frame i of this buffer i frames after the buffer's start.
                        const auto at = start + std::chrono::nanoseconds(1'000'000'000LL * i / kRate);
                        heardAt.store(at.time_since_epoch().count());
                        armed.store(false);
                        break;
                    }
            next += period;
            std::this_thread::sleep_until(next);
        }
    });
    std::mt19937 random(1);
    std::uniform_int_distribution<int> pause(2000, 12000);  // µs before each command
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        mixer.Stop(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));  // the last click has faded
        heardAt.store(0);
        armed.store(true);
        const Clock::time_point sent = Clock::now();
        mixer.Play(0, click->sound.get(), 1, 0, false);
        while (heardAt.load() == 0) std::this_thread::yield();
        const double seconds = std::chrono::duration<double>(Clock::time_point(Clock::duration(heardAt.load())) - sent).count();
        state.SetIterationTime(std::max(seconds, 0.0));
    }
    running.store(false);
    device.join();
    state.counters["buffer ms"] = 1000.0 * kBuffer / kRate;
}
BENCHMARK(PlayToFirstSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
