#pragma once
// The benchmark program replaces the global operator new and delete with versions that count
// the allocations made while counting is armed, so a benchmark can report how many heap
// allocations a piece of engine work makes. With the environment variable
// KIKO_BENCH_TRACE_ALLOCS set, each counted allocation also writes a backtrace to standard error
// (the first N for KIKO_BENCH_TRACE_ALLOCS=N, else the first 32; pipe through c++filt), which
// names where it comes from.

#include <cstdint>

namespace kiko::bench {

/// Allocations counted so far, and the bytes they asked for.
struct AllocationTally {
    std::uint64_t count = 0;
    std::uint64_t bytes = 0;
};

/// Counts the allocations made on any thread while it lives and adds them to `tally` when it
/// ends. Only one may live at a time.
class CountAllocations {
public:
    explicit CountAllocations(AllocationTally& tally);
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    ~CountAllocations();

private:
    AllocationTally& m_tally;
};

}  // namespace kiko::bench
