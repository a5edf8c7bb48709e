#pragma once
// A trigger of the bridge run; its own tag gives its role: "Hurdle" (a hurdle's hit volume costs
// a life), "Respawn" (a checkpoint: the heroine respawns here from now on) or "Finish" (the finish
// line: the run is won and the dog comes). Only the heroine counts, and only while she crosses.

#include "platform/engine/Behaviour.h"
#include "platform/physics/Collider.h"

namespace kiko {

class Level7CollissionManager : public Behaviour {
public:
    static void Describe(TypeInfo<Level7CollissionManager>&) {}

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace kiko
