#pragma once
// Removes short-lived objects: whenever enabled, destroys its own object 1 s of game time later.

#include "platform/engine/Behaviour.h"

namespace kiko {

class Destroyer : public Behaviour {
public:
    void OnEnable() override;
};

}  // namespace kiko
