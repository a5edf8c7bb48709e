#pragma once
// What the process holds in memory, as the system counts it: for the driver's `print memory`
// and the soak's benchmark.

#include <cstdint>

namespace kiko::app {

/// The process's resident set size in bytes (pages in memory), or 0 where the system does not say.
[[nodiscard]] std::uint64_t ResidentBytes();

}  // namespace kiko::app
