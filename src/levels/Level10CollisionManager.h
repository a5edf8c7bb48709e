#pragma once
// The phone level's goal: the ad break, then the closing cutscene.

#include "levels/LevelSteps.h"

namespace kiko {

class Level10CollisionManager : public levels::ObjectiveTrigger {
private:
    void Reached() override;
};

}  // namespace kiko
