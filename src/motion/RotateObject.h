#pragma once
// Spins its object about its own up axis, 30 degrees per second of game time.

#include "platform/engine/Behaviour.h"

namespace kiko {

class RotateObject : public Behaviour {
public:
    void Update() override;
};

}  // namespace kiko
