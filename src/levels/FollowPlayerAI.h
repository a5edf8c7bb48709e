#pragma once
// A companion that keeps walking up to the heroine on its navigation agent, resting within the
// agent's stopping distance of her. It picks up its agent, its state machine and the heroine
// 1.5 s after it is created (when she has been spawned).

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/nav/NavMeshAgent.h"

namespace kiko {

class FollowPlayerAI : public Behaviour {
public:
    /// What it follows: the heroine's transform, once SetParameters has run.
    Ref<Transform> Destination;
    /// Its own navigation agent.
    Ref<NavMeshAgent> agent;
    /// Its own state machine, with the triggers "Walk" and "Idle".
    Ref<Animator> anim;

    static void Describe(TypeInfo<FollowPlayerAI>& t);

    /// Schedules SetParameters 1.5 s of game time later.
    void Awake() override;
    /// Takes the agent, the state machine and the heroine.
    void SetParameters();
    /// Walks to the heroine while she is beyond the stopping distance, else rests; the trigger
    /// of what it does is fired every frame.
    void Update() override;
};

}  // namespace kiko
