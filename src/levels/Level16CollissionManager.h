#pragma once
// The harvest level's goal: the ad break, then the closing cutscene without the companion. The
// state stays GotoField.

#include "levels/LevelSteps.h"

namespace kiko {

class Level16CollissionManager : public levels::ObjectiveTrigger {
private:
    void Reached() override;
};

}  // namespace kiko
