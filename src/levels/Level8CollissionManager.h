#pragma once
// The robber level's home trigger: the heroine arriving brings the robber out and turns her the
// way home faces; 4 s later the chase begins. It acts once: later arrivals change nothing.

#include "levels/LevelSteps.h"

namespace kiko {

class Level8CollissionManager : public levels::ObjectiveTrigger {
private:
    void Reached() override;
    /// After 4 s of game time: the chase objective, and the home destination goes.
    Routine StartTheChase();
};

}  // namespace kiko
