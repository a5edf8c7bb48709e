#pragma once
// The charger level's goal: the ad break, then the closing cutscene.

#include "levels/LevelSteps.h"

namespace kiko {

class Level11CollissionManager : public levels::ObjectiveTrigger {
private:
    void Reached() override;
};

}  // namespace kiko
