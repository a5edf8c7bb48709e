// The start-up data check over the shipped assets: what every `kiko story`, `kiko sim` and
// `kiko check` pays before its first frame (the engine's start included).

#include "platform/engine/DataCheck.h"

#include <benchmark/benchmark.h>

namespace {

void BM_StartUpDataCheck(benchmark::State& state) {
    for (auto _ : state) {
        kiko::Engine engine(kiko::EngineConfig{KIKO_ASSETS_DIR, {}, {}, {}, {}});
        benchmark::DoNotOptimize(kiko::CheckGameData(engine));
    }
}
BENCHMARK(BM_StartUpDataCheck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
