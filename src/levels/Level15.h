#pragma once
// The wolf level: a wolf approaches and the player picks one of two options, which plays the
// success or the failure cutscene. The wolf waits `time` seconds of the wolf camera being live
// (the countdown stands still while another camera is shown), then walks to its destination and
// stops there. How it walks is kept apart (SendWolf, WolfWalking, WolfNear, StopWolf, StepWolf):
// a walk in a straight line over the ground at `wolfSpeed`.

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

    /// The wolf's walking speed, metres per second.
    float wolfSpeed = 2;

    static void Describe(TypeInfo<Level15>& t);
    /// On creation: registers, not won, and the second camera on.
    void Awake() override;
    /// While the wolf camera is live: counts down, then sends the wolf off and stops it on arrival.
    void Update() override;

    /// The success option: its cutscene plays and the level counts as won.
    void Option1();
    /// The failure option: its cutscene plays.
    void Option2();

private:
    // The wolf's movement: sent off once, it walks on by itself until it is stopped.
    void SendWolf() { m_walking = true; }
    [[nodiscard]] bool WolfWalking() const { return m_walking; }
    [[nodiscard]] bool WolfNear() const;
    void StopWolf() { m_stopped = true; }
    void StepWolf();

    bool m_walking = false;  // sent off (still so once stopped)
    bool m_stopped = false;
};

}  // namespace kiko
