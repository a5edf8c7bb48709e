#pragma once
// The shelter level, the first one: on its first frame it runs the map tutorial when the tutorial
// was never completed, and otherwise hides it and asks for the shelter. Its trigger
// (Level1CollissionManager) sits on the tutorial's joystick spot and on the shelter.

#include "platform/engine/Behaviour.h"

namespace kiko {

class Level1 : public Behaviour {
public:
    /// The object holding the tutorial (TutorialManager); inactive in the template.
    Ref<GameObject> TuorialManager;
    /// The closing cutscene.
    Ref<GameObject> LevelEndCutscene;

    static void Describe(TypeInfo<Level1>& t);
    /// The first frame: the tutorial, or the objective once the tutorial was completed before.
    void Start() override;
};

}  // namespace kiko
