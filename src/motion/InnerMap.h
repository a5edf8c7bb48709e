#pragma once
// The minimap's disc: its rectangle gives the map radius.

#include "motion/MapRectPart.h"

namespace kiko {

class InnerMap : public MapRectPart {
public:
    /// The rectangle on this object.
    [[nodiscard]] RectTransform& InnerMapRect() { return OwnRect(); }
    /// The disc's radius in map units: the smaller of its half-width and half-height.
    [[nodiscard]] float getMapRadius();
};

}  // namespace kiko
