#pragma once
// The locked-door level's triggers, on the home's door, on the key's spot and on the door of the
// second visit. The first arrival at the door finds it locked; at the key's spot the digging
// begins; the arrival with the key opens the door, and the closing cutscene follows. Each
// trigger switches its collider off when it acts, so it acts once.

#include "levels/LevelSteps.h"

namespace kiko {

class Level3CollissionManager : public levels::ObjectiveTrigger {
public:
    static void Describe(TypeInfo<Level3CollissionManager>& t);

    /// The knock: after 1 s the knocking sound, 1.5 s later the door is found locked and the
    /// key's spot shows.
    Routine OpenDoor();
    /// 1 s after the door opened: the closing cutscene.
    Routine EndLevel();
    /// 3.5 s after she began to open it: the door swings open.
    void DoorOpened();

private:
    void Reached() override;
    /// She stands at the door as the level marks it, held, with the camera locked; `variant`
    /// selects the knock (0.5) or the opening (1).
    void StandAtTheDoor(float variant);
};

}  // namespace kiko
