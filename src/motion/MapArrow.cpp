/*
 * Applies the rotation in world space, so a turned parent does not add to it.
 */
#include "motion/MapArrow.h"

namespace kiko {

void MapArrow::rotate(const Quaternion& rotation) { transform().SetRotation(rotation); }

KIKO_COMPONENT(MapArrow);

}  // namespace kiko
