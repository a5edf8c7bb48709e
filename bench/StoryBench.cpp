// The built-in player's whole journey headless, as `kiko story` plays it: game seconds played
// per wall second (goal: at least 3000× real time) and the busiest frame of the run in CPU time,
// the player's look included (goal: 1 ms, and the 99.9th percentile within 167 µs, 1 % of a 60 Hz
// frame), with the 99th percentile and the median frame beside it. The internet probe answers from
// a local server (--network local), so the ads load and show as on a phone with a connection.
//
// Run: story_bench [--benchmark_filter=REGEX].

#include "BenchSupport.h"

#include "app/Session.h"
#include "bot/Journey.h"
#include "bot/JourneyPage.h"
#include "bot/Player.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

using kiko::bot::ThreadCpuSeconds;

// What one read of the CPU clock costs, the median of a few batches.
double ClockReadSeconds() {
    constexpr int kReads = 10000;
    std::vector<double> batches;
    for (int b = 0; b < 9; ++b) {
        const double begin = ThreadCpuSeconds();
        double sink = 0;
        for (int i = 0; i < kReads; ++i) sink += ThreadCpuSeconds();
        benchmark::DoNotOptimize(sink);
        batches.push_back((ThreadCpuSeconds() - begin) / kReads);
    }
    std::ranges::sort(batches);
    return batches[batches.size() / 2];
}

void BM_StoryJourney(benchmark::State& state) {
    for (auto _ : state) {
        const kiko::bench::TempDir dir;
        kiko::app::Options options;
        options.assets = KIKO_ASSETS_DIR;
        options.network = kiko::app::NetworkMode::Local;
        options.profile = (dir.Path() / "profile").string();
        options.quiet = true;
        options.seed = 1;
        kiko::app::Session session(options);
        kiko::Engine& engine = session.GetEngine();
        kiko::bot::PlayerSettings settings;
        settings.seed = 1;
        kiko::bot::Player player(engine, std::move(settings));
        // One clock read a frame: the time between two reads is a frame and the player's look
        // after it. What the reads themselves cost is taken off the totals.
        std::vector<double> frames;  // each frame's CPU seconds
        frames.reserve(1 << 16);
        double last = 0;
        bool first = true;
        std::ostringstream out;
        std::ostringstream err;
        const double readCost = ClockReadSeconds();
        const Clock::time_point start = Clock::now();
        const double cpuStart = ThreadCpuSeconds();
        const int status = kiko::bot::PlayJourney(
            engine, player, 3600,
            [&] {
                const double now = ThreadCpuSeconds();
                if (!first) frames.push_back(now - last - readCost);
                first = false;
                last = now;
                engine.Frame(session.FrameSeconds());
            },
            out, err);
        const double cpuEnd = ThreadCpuSeconds();
        frames.push_back(cpuEnd - last - readCost);
        const double reads = readCost * static_cast<double>(frames.size() + 1);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count() - reads;
        const double cpu = cpuEnd - cpuStart - reads;
        const double played = engine.GetClock().time;
        if (status != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        state.counters["game_s"] = played;
        state.counters["game_s_per_wall_s"] = played / wall;
        state.counters["game_s_per_cpu_s"] = played / cpu;
        std::ranges::sort(frames);
        state.counters["busiest_frame_us"] = frames.back() * 1e6;
        state.counters["p999_frame_us"] = frames[frames.size() * 999 / 1000] * 1e6;
        state.counters["p99_frame_us"] = frames[frames.size() * 99 / 100] * 1e6;
        state.counters["median_frame_us"] = frames[frames.size() / 2] * 1e6;
        state.counters["frames"] = static_cast<double>(engine.GetClock().frameCount);
    }
}
BENCHMARK(BM_StoryJourney)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
