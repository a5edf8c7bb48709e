#include "platform/device/GarbageCollector.h"

#include "platform/engine/CachedReading.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's runtime (g++ ships no header that declares it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace kiko {
namespace {

constexpr std::uint64_t kIncrementalTimeSlice = 3'000'000;

struct CollectorState : EngineService {
    explicit CollectorState(Engine&) {}
    GarbageCollector::Mode mode = GarbageCollector::Mode::Enabled;
    std::function<std::int64_t()> probe;
    GarbageCollector::Collections collections;
    CachedReading<std::int64_t> allocated{0.1};  // the allocator walks its free lists to answer
};

CollectorState& State() { return Engine::Current().Service<CollectorState>(); }

std::int64_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer replaces the allocator, and glibc's statistics read zero under it.
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#elif defined(__EMSCRIPTEN__)
    // Emscripten's dlmalloc keeps the older statistics only; its heap is one block, never mapped.
    const struct mallinfo info = mallinfo();
    return static_cast<std::int64_t>(info.uordblks);
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}

// Hands free memory back to the system where the allocator can (a wasm heap never shrinks).
void ReleaseFreeMemory() {
#if !defined(__EMSCRIPTEN__)
    malloc_trim(0);
#endif
}

}  // namespace

GarbageCollector::Mode GarbageCollector::GCMode() { return State().mode; }

void GarbageCollector::SetGCMode(Mode mode) { State().mode = mode; }

void GarbageCollector::Collect() {
    CollectorState& state = State();
    state.collections.full++;
    state.allocated.Expire();
    ReleaseFreeMemory();
}

bool GarbageCollector::CollectIncremental(std::uint64_t /*nanoseconds*/) {
    CollectorState& state = State();
    state.collections.incremental++;
    state.allocated.Expire();
    ReleaseFreeMemory();
    return false;
}

std::int64_t GarbageCollector::GetTotalMemory() {
    CollectorState& state = State();
    return state.probe ? state.probe() : state.allocated.Get(AllocatedBytes);
}

std::uint64_t GarbageCollector::incrementalTimeSliceNanoseconds() { return kIncrementalTimeSlice; }

void GarbageCollector::SetProbe(std::function<std::int64_t()> probe) { State().probe = std::move(probe); }

GarbageCollector::Collections GarbageCollector::CollectionCount() { return State().collections; }

}  // namespace kiko
