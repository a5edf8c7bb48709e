#pragma once
// The parent of the minimap's marker icons, a child of its disc.

#include "motion/MapRectPart.h"

namespace kiko {

class MarkerGroup : public MapRectPart {
public:
    /// The rectangle on this object.
    [[nodiscard]] RectTransform& MarkerGroupRect() { return OwnRect(); }
};

}  // namespace kiko
