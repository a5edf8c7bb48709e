#pragma once
// Starts free play when its object is enabled: the HUD shows and the heroine spawns at the
// level's start point. It sits next to TimelineCompleted on the opening cutscene's end object of
// a level placed at an index where that completion leaves the start of play to the level.

#include "platform/engine/Behaviour.h"

namespace kiko {

class PlayStarter : public Behaviour {
public:
    void OnEnable() override;
};

}  // namespace kiko
