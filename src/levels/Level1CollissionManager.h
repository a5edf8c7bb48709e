#pragma once
// The first level's trigger, on the tutorial's joystick spot and on the shelter. While the
// tutorial is at its joystick step it moves the tutorial on to the jump (the spot's beacon stops
// for anything that enters); otherwise the heroine entering ends the level without an ad break and
// stores the tutorial as completed.

#include "levels/Level1.h"
#include "platform/engine/Behaviour.h"
#include "platform/physics/Collider.h"

namespace kiko {

class Level1CollissionManager : public Behaviour {
public:
    /// The level's setup component.
    Ref<Level1> Instance;

    static void Describe(TypeInfo<Level1CollissionManager>& t);
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace kiko
