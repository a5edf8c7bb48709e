#pragma once
// The game's random numbers: one process-wide generator, seeded by the driver (--seed) so that
// runs repeat. The mapping from bits to ranges is our own, so sequences match on every platform.

#include <cstdint>

namespace kiko {

struct Random {
    static void InitState(std::uint64_t seed);
    /// An int in [minInclusive, maxExclusive); minInclusive when the range is empty.
    [[nodiscard]] static int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive].
    [[nodiscard]] static float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    [[nodiscard]] static float value();
};

}  // namespace kiko
