#pragma once
// The wolf level: a wolf approaches and the player picks one of two options, which plays the
// success or the failure cutscene. The wolf waits `time` seconds of the wolf camera being live
// (the countdown stands still while another camera is shown), then walks to its destination and
// stops there: its navigation agent, disabled in the template, is enabled and sent off.

#include "platform/anim/Animator.h"
#include "platform/anim/CameraBrain.h"
#include "platform/anim/VirtualCamera.h"
#include "platform/engine/Behaviour.h"
#include "platform/nav/NavMeshAgent.h"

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
    /// The wolf, with a navigation agent that starts disabled.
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
    /// While the wolf camera is live: counts down, then sends the wolf off and stops it on arrival.
    void Update() override;

    /// The success option: its cutscene plays and the level counts as won.
    void Option1();
    /// The failure option: its cutscene plays.
    void Option2();

private:
    /// Its animator (when it has one) prowls while it walks and stands growling once it stops.
    void SetWolfWalking(bool walking);

    Ref<NavMeshAgent> m_agent;  // the wolf's
    Ref<Animator> m_wolfAnimator;
};

}  // namespace kiko
