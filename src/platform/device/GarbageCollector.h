#pragma once
// Control over reclaiming freed memory, as the game sees a garbage collector. Memory in use is
// what the allocator has handed out; a collection gives the allocator's free memory back to the
// system. The mode, the reading and the counts belong to the running engine.

#include "platform/engine/Enum.h"

#include <array>
#include <cstdint>
#include <functional>

namespace kiko {

struct GarbageCollector {
    /// Whether the platform reclaims memory on its own (Enabled, the default) or leaves every
    /// collection to explicit calls (Disabled).
    enum class Mode { Enabled, Disabled };
    friend constexpr auto EnumNames(Mode) {
        return std::to_array<EnumEntry<Mode>>({{Mode::Enabled, "Enabled"}, {Mode::Disabled, "Disabled"}});
    }

    /// Collections run since the engine started.
    struct Collections {
        int full = 0;
        int incremental = 0;
    };

    [[nodiscard]] static Mode GCMode();
    static void SetGCMode(Mode mode);

    /// A full collection. The allocator's trim, which gives the free memory back, runs on the
    /// collector's own thread, so the caller never waits for it.
    static void Collect();
    /// One collection step within a budget of `nanoseconds`; returns whether work remains. The
    /// allocator gives memory back in one indivisible trim (on the collector's thread, as for
    /// Collect), so a step always finishes the work.
    static bool CollectIncremental(std::uint64_t nanoseconds);
    /// Bytes of memory in use (from the probe when one is set): the allocator is read at most
    /// every 0.1 s of real time, and again after a collection.
    [[nodiscard]] static std::int64_t GetTotalMemory();
    /// The budget of one incremental step when the platform runs them itself: 3 ms.
    [[nodiscard]] static std::uint64_t incrementalTimeSliceNanoseconds();

    /// Replaces the reading of GetTotalMemory (tests, the driver); an empty function restores it.
    static void SetProbe(std::function<std::int64_t()> probe);
    [[nodiscard]] static Collections CollectionCount();
};

}  // namespace kiko
