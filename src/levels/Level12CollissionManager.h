#pragma once
// The field level's trigger, on each of its four destinations. What the heroine's arrival does
// depends on the level's state: at the seeds she picks them up, at the field the dirty field's
// scene plays, at the clean-field point the cleaning scene plays, at the plough point the closing
// scene. Each arrival but the last hides the heroine and brings the next destination in after a
// delay through TurnOnObjects.

#include "levels/LevelSteps.h"

namespace kiko {

class Level12CollissionManager : public levels::ObjectiveTrigger {
public:
    /// The seeds shown at this trigger (set on the seeds destination's trigger only).
    Ref<GameObject> Seeds;

    static void Describe(TypeInfo<Level12CollissionManager>& t);

    /// Waits `time` seconds of game time, then, by the level's state at that moment, ends the scene
    /// that played, brings the heroine, her camera and the HUD back and activates `Obj`, the next
    /// destination. It is run by the level (the destination that started it may be destroyed on the
    /// way) and touches no trigger.
    static Routine TurnOnObjects(Ref<GameObject> Obj, float time);

private:
    void Reached() override;
};

}  // namespace kiko
