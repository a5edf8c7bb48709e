#pragma once
// The bird-hunt level's trigger, on the stones and on the hunting point. At the stones the heroine
// picks them up and the hunting point comes in 2 s later; at the hunting point she leaves the
// scene for the stone-throw minigame, which starts once the ad break has let game time run again.

#include "levels/LevelSteps.h"

namespace kiko {

class Level13CollissionManager : public levels::ObjectiveTrigger {
public:
    /// The stones shown at this trigger (set on the stones' trigger only).
    Ref<GameObject> Stones;

    static void Describe(TypeInfo<Level13CollissionManager>& t);

    /// Waits `time` seconds of game time, then, by the level's state: on the way to the hunting
    /// point, the heroine cheers, `Obj` (the hunting point) comes in, the stones' destination goes
    /// and the HUD returns 2.5 s later; at the hunt, `Obj` (the throw minigame) starts. It is run
    /// by the level, since the stones' destination is destroyed on the way.
    static Routine TurnOnObjects(Ref<GameObject> Obj, float time);

private:
    void Reached() override;
};

}  // namespace kiko
