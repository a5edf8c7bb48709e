/*
 * Replaces the program's global operator new and delete with forms built on malloc and free, and
 * tallies the allocations made while a CountAllocations object lives. The operators go through
 * Allocate or AllocateAligned, which call Note before they ask for memory, and Note records
 * nothing unless g_armed is set. The constructor zeroes the shared counters and arms them; the
 * destructor disarms them and adds the result to the caller's tally. The trace limit is read
 * during static initialisation.
 */
#include "CountingAllocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>

namespace kiko::bench {
namespace {

// Constant-initialised, so allocations made by other static initialisers see them unarmed.
std::atomic<bool> g_armed{false};
std::atomic<std::uint64_t> g_count{0};
std::atomic<std::uint64_t> g_bytes{0};
// Not reset by CountAllocations, so the trace limit holds for the whole run rather than for each
// counted span.
std::atomic<long> g_traced{0};
long g_traceLimit = 0;  // set once before main
// Per thread: an allocation made inside Trace is still counted but starts no second trace, which
// would otherwise recurse.
thread_local bool t_tracing = false;

constexpr long kDefaultTraces = 32;
constexpr int kTraceDepth = 48;

void WriteError(const char* text) {
    if (::write(STDERR_FILENO, text, std::strlen(text)) < 0) {
        // Nothing sensible to do when standard error is gone.
    }
}

// Writes the caller's stack without allocating (backtrace_symbols_fd does not use malloc).
void Trace() {
    void* frames[kTraceDepth];
    const int n = ::backtrace(frames, kTraceDepth);
    WriteError("--- heap allocation while counting:\n");
    ::backtrace_symbols_fd(frames, n, STDERR_FILENO);
}

void Note(std::size_t size) noexcept {
    if (!g_armed.load(std::memory_order_relaxed)) return;
    g_count.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(size, std::memory_order_relaxed);
    // fetch_add returns the value before the increment, so with a limit of 2 the allocations that
    // get 0 and 1 are traced and the one that gets 2 is not.
    if (g_traceLimit > 0 && !t_tracing && g_traced.fetch_add(1, std::memory_order_relaxed) < g_traceLimit) {
        t_tracing = true;
        Trace();
        t_tracing = false;
    }
}

[[noreturn]] void OutOfMemory() { throw std::bad_alloc(); }

void* Allocate(std::size_t size) {
    Note(size);
    // malloc(0) may return null, which the loop would take for exhaustion. Note has already run,
    // so the request counts as one allocation of 0 bytes.
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        // A new handler may free some memory and return, so the request is tried again; it can
        // also end the loop by throwing.
        std::new_handler handler = std::get_new_handler();
        if (!handler) OutOfMemory();
        handler();
    }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Note(size);
    if (size == 0) size = 1;
    // posix_memalign rejects alignments below the size of a pointer, so with 8-byte pointers a
    // request for 4 is raised to 8.
    const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    for (;;) {
        void* p = nullptr;
        if (::posix_memalign(&p, align, size) == 0) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) OutOfMemory();
        handler();
    }
}

template <class F>
void* NoThrow(F allocate) noexcept {
    // Catches whatever a new handler throws as well as bad_alloc, since the nothrow forms report
    // failure as null.
    try {
        return allocate();
    } catch (...) {
        return nullptr;
    }
}

// Reads the trace switch (a number of traces; any other text means the default) and loads the
// unwinder now: the first backtrace() allocates while it loads libgcc_s, which would otherwise
// land inside a measured frame.
const bool g_configured [[maybe_unused]] = [] {
    const char* setting = std::getenv("KIKO_BENCH_TRACE_ALLOCS");
    if (!setting || !*setting) return true;
    char* end = nullptr;
    const long n = std::strtol(setting, &end, 10);
    // The whole text must be a positive number: "5" gives 5, while "5x", "0" and "yes" give 32.
    g_traceLimit = end != setting && *end == '\0' && n > 0 ? n : kDefaultTraces;
    void* frame[1];
    ::backtrace(frame, 1);
    return true;
}();

}  // namespace

CountAllocations::CountAllocations(AllocationTally& tally) : m_tally(tally) {
    // Checked before the counters are zeroed, because a second object would wipe the counts of the
    // first.
    assert(!g_armed.load() && "allocation counting does not nest");
    g_count.store(0, std::memory_order_relaxed);
    g_bytes.store(0, std::memory_order_relaxed);
    g_armed.store(true, std::memory_order_seq_cst);
}

CountAllocations::~CountAllocations() {
    g_armed.store(false, std::memory_order_seq_cst);
    // Added rather than assigned, so one tally sums many spans: 2 allocations and then 3 leave 5.
    m_tally.count += g_count.load(std::memory_order_relaxed);
    m_tally.bytes += g_bytes.load(std::memory_order_relaxed);
}

}  // namespace kiko::bench

// ---- The replaced global allocation functions ----------------------------------------------

using kiko::bench::Allocate;
using kiko::bench::AllocateAligned;
using kiko::bench::NoThrow;

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return NoThrow([size] { return Allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return NoThrow([size] { return Allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NoThrow([size, alignment] { return AllocateAligned(size, alignment); });
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NoThrow([size, alignment] { return AllocateAligned(size, alignment); });
}

// Memory from malloc and from posix_memalign is both released by free, so every form ignores size
// and alignment. Releases are not counted.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
