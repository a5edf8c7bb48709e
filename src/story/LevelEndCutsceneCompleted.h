#pragma once
// Ends a level's closing cutscene: whenever its object is enabled (the cutscene switches it on
// at its end) it hides the cutscene's skip button, if there still is one, and opens the
// level-complete menu.

#include "platform/engine/Behaviour.h"

namespace kiko {

class LevelEndCutsceneCompleted : public Behaviour {
public:
    /// Optional: the closing cutscene's skip button.
    Ref<GameObject> SkipInLevelComplete;

    static void Describe(TypeInfo<LevelEndCutsceneCompleted>& t) {
        t.Field("SkipInLevelComplete", &LevelEndCutsceneCompleted::SkipInLevelComplete);
    }

    void OnEnable() override;
};

}  // namespace kiko
