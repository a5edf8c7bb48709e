// The memory manager's costs on the real allocator: the reading it takes every frame, one
// incremental step after 8 MiB were allocated and freed, and a blocking collection after 64 MiB.

#include "platform/device/GarbageCollector.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kBlock = 64 * 1024;  // below the allocator's mmap threshold: freed blocks stay in the heap

void AllocateAndFree(std::size_t bytes) {
    std::vector<std::unique_ptr<char[]>> blocks;
    for (std::size_t done = 0; done < bytes; done += kBlock) {
        blocks.emplace_back(new char[kBlock]);
        std::memset(blocks.back().get(), 1, kBlock);
    }
    benchmark::DoNotOptimize(blocks.data());
}

void BM_ReadingMemoryInUse(benchmark::State& state) {
    kiko::Engine engine(kiko::EngineConfig{});
    for (auto _ : state) benchmark::DoNotOptimize(kiko::GarbageCollector::GetTotalMemory());
}
BENCHMARK(BM_ReadingMemoryInUse);

// What a frame pays for one collection after `range(0)` MiB were allocated and freed: an
// incremental step (Blocking false, as the manager runs every 8 MiB) or a full collection (above
// the high water). The trim itself runs on the collector's thread. A fixed count of rounds: the
// allocating between them, outside the timing, costs far more than what is timed.
template <bool Blocking>
void BM_CollectionAfterFreeing(benchmark::State& state) {
    kiko::Engine engine(kiko::EngineConfig{});
    for (auto _ : state) {
        state.PauseTiming();
        AllocateAndFree(static_cast<std::size_t>(state.range(0)) * 1024 * 1024);
        state.ResumeTiming();
        if constexpr (Blocking)
            kiko::GarbageCollector::Collect();
        else
            kiko::GarbageCollector::CollectIncremental(kiko::GarbageCollector::incrementalTimeSliceNanoseconds() /
                                                       1000000);
    }
}
BENCHMARK(BM_CollectionAfterFreeing<false>)->Arg(8)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollectionAfterFreeing<true>)->Arg(64)->Iterations(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
