#include "platform/device/GarbageCollector.h"

#include "platform/engine/CachedReading.h"

#include <malloc.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's runtime (g++ ships no header that declares it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace kiko {
namespace {

constexpr std::uint64_t kIncrementalTimeSlice = 3'000'000;

// Hands free memory back to the system where the allocator can (a wasm heap never shrinks).
#if defined(__EMSCRIPTEN__)
constexpr bool kAllocatorTrims = false;
void ReleaseFreeMemory() {}
#else
constexpr bool kAllocatorTrims = true;
void ReleaseFreeMemory() { malloc_trim(0); }
#endif

/// Gives free memory back on a thread of its own: a trim walks every free chunk (about a
/// millisecond after a level's load, more than a whole frame may cost), and nothing the game
/// reads waits for it (the reading counts memory in use, which a trim does not change). Requests
/// made during a trim add up to one more trim after it.
class Trimmer {
public:
    Trimmer() = default;
    Trimmer(const Trimmer&) = delete;
    Trimmer& operator=(const Trimmer&) = delete;
    ~Trimmer() {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable()) m_thread.join();
    }

    void Request() {
        if (!kAllocatorTrims) return;
        {
            const std::lock_guard lock(m_mutex);
            m_wanted = true;
        }
        if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
        m_wake.notify_one();
    }

private:
    void Run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_wanted || m_stop; });
            if (m_stop) return;
            m_wanted = false;
            lock.unlock();
            ReleaseFreeMemory();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_wanted = false;
    bool m_stop = false;
    std::thread m_thread;  // started by the first request
};

struct CollectorState : EngineService {
    explicit CollectorState(Engine&) {}
    GarbageCollector::Mode mode = GarbageCollector::Mode::Enabled;
    std::function<std::int64_t()> probe;
    GarbageCollector::Collections collections;
    CachedReading<std::int64_t> allocated{0.1};  // the allocator walks its free lists to answer
    Trimmer trimmer;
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

}  // namespace

GarbageCollector::Mode GarbageCollector::GCMode() { return State().mode; }

// Only stores the mode; Collect and CollectIncremental do not consult it, so explicit calls work
// in either mode.
void GarbageCollector::SetGCMode(Mode mode) { State().mode = mode; }

void GarbageCollector::Collect() {
    CollectorState& state = State();
    state.collections.full++;
    state.allocated.Expire();
    state.trimmer.Request();
}

bool GarbageCollector::CollectIncremental(std::uint64_t /*nanoseconds*/) {
    CollectorState& state = State();
    state.collections.incremental++;
    state.allocated.Expire();
    state.trimmer.Request();
    return false;
}

std::int64_t GarbageCollector::GetTotalMemory() {
    CollectorState& state = State();
    // A probe bypasses the cache and runs on every call.
    return state.probe ? state.probe() : state.allocated.Get(AllocatedBytes);
}

std::uint64_t GarbageCollector::incrementalTimeSliceNanoseconds() { return kIncrementalTimeSlice; }

void GarbageCollector::SetProbe(std::function<std::int64_t()> probe) { State().probe = std::move(probe); }

GarbageCollector::Collections GarbageCollector::CollectionCount() { return State().collections; }

}  // namespace kiko
