#pragma once
// The hut level's goal: the ad break, then the closing cutscene without the companion; the trigger
// goes and the third-person camera stays on. The state stays FindPalce.

#include "levels/LevelSteps.h"

namespace kiko {

class Level19collissionManager : public levels::ObjectiveTrigger {
private:
    void Reached() override;
};

}  // namespace kiko
