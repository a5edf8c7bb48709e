#pragma once
// The fish level's destinations: the fish food, the lake (where the throw button takes over), the
// fishing spot and home. Each one acts on the level's state, so only the current one does
// anything.

#include "levels/LevelSteps.h"

namespace kiko {

class Level5CollissionManager : public levels::ObjectiveTrigger {
public:
    static void Describe(TypeInfo<Level5CollissionManager>& t);

    /// The catch (game time): after 1 s the fish in hand, after 1 s more the way home.
    Routine PickFish();
    /// The fish for the dog (game time): after 1 s it leaves her hand for the ground and the dog
    /// may eat it.
    Routine DropFish();
    /// Starts DropFish (for the level template's bindings).
    void StartDropFish() { StartRoutine(DropFish()); }
    /// The level's ending: the HUD, both third-person cameras and the heroine hidden, the closing
    /// cutscene played.
    void Levelcomplete();

private:
    void Reached() override;
};

}  // namespace kiko
