#pragma once
// The bridge-date level's goal: the ad break, then the closing cutscene. The state stays
// GoToTheBridge.

#include "levels/LevelSteps.h"

namespace kiko {

class Level17CollissionManager : public levels::ObjectiveTrigger {
private:
    void Reached() override;
};

}  // namespace kiko
