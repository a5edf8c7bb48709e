#pragma once
// The fire level's home trigger: the heroine arriving leaves the walking game for the staged fire
// minigame, after an ad break. It acts only while the fire is still to be lit.

#include "levels/LevelSteps.h"

namespace kiko {

class Level14CollissionManager : public levels::ObjectiveTrigger {
private:
    void Reached() override;
};

}  // namespace kiko
