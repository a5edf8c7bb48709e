#pragma once
// The player's arrow at the centre of the minimap.

#include "platform/engine/Behaviour.h"

namespace kiko {

class MapArrow : public Behaviour {
public:
    /// Sets the arrow's world rotation.
    void rotate(const Quaternion& rotation);
};

}  // namespace kiko
