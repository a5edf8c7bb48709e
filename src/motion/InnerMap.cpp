/*
 * Derives the radius from the rectangle's first local corner; a 200 by 160 rectangle with a
 * central pivot gives 80.
 */
#include "motion/InnerMap.h"

#include <algorithm>
#include <cmath>

namespace kiko {

float InnerMap::getMapRadius() {
    const Vector3 corner = InnerMapRect().GetLocalCorners()[0];
    return std::min(std::abs(corner.x), std::abs(corner.y));
}

KIKO_COMPONENT(InnerMap);

}  // namespace kiko
