#pragma once
// What the two tiered ad managers share: three ad unit ids, best first, tried in turn.

#include "platform/engine/Engine.h"

#include <chrono>

namespace kiko::AdTiers {

/// The id of tier `tierIndex`: tier 2 and 3 by number, tier 1 for any other value.
[[nodiscard]] constexpr const char* IdOf(int tierIndex, const char* tier1, const char* tier2, const char* tier3) {
    return tierIndex == 2 ? tier2 : tierIndex == 3 ? tier3 : tier1;
}

/// After a failed load: moves to the next tier and says whether there is one; after the last
/// tier it goes back to tier 1 and answers false.
[[nodiscard]] inline bool Next(int& tierIndex) {
    if (++tierIndex <= 3) return true;
    tierIndex = 1;
    return false;
}

/// A loaded ad may be shown for strictly less than 4 hours.
[[nodiscard]] inline bool IsFresh(std::chrono::system_clock::time_point loadTime) {
    return DateTime::UtcNow() - loadTime < std::chrono::hours(4);
}

}  // namespace kiko::AdTiers
