#pragma once
// The wolf level: a wolf approaches and the player picks one of two options, which plays the
// success or the failure cutscene.

#include "platform/anim/CameraBrain.h"
#include "platform/anim/VirtualCamera.h"
#include "platform/engine/Behaviour.h"

namespace kiko {

class Level15 : public Behaviour {
public:
    /// The two option buttons.
    Ref<GameObject> Controls;
    /// The success cutscene.
    Ref<GameObject> LevelCompleteCutScene;
    /// The failure cutscene.
    Ref<GameObject> LevelFailCutScene;
    /// The live setup component, set on creation and never cleared (a destroyed one reads empty).
    static inline Ref<Level15> Instance;
    /// A camera, inactive at the start.
    Ref<GameObject> Cam1;
    /// A camera, active at the start.
    Ref<GameObject> Cam2;
    /// The camera that shows the wolf.
    Ref<VirtualCamera> Wolfcam;
    /// The brain deciding which camera is live.
    Ref<CameraBrain> Brain;
    /// The wolf.
    Ref<Transform> Wolf;
    /// Where the wolf walks to.
    Ref<Transform> Wolf_Destination;
    /// The success option was chosen.
    bool Win = false;
    /// Seconds before the wolf walks.
    float time = 3;

    static void Describe(TypeInfo<Level15>& t);
    /// On creation: registers, not won, and the second camera on.
    void Awake() override;
};

}  // namespace kiko
