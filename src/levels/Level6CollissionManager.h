#pragma once
// The treasure level's trigger at the spot where the treasure is buried: the heroine arriving
// starts the digging.

#include "levels/LevelSteps.h"

namespace kiko {

class Level6CollissionManager : public levels::ObjectiveTrigger {
private:
    void Reached() override;
};

}  // namespace kiko
