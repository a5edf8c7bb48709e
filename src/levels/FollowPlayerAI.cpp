/*
 * Keeps a companion near the heroine: Awake delays SetParameters, which fills the references that
 * Update needs, and Update then chooses between walking and resting each frame.
 */
#include "levels/FollowPlayerAI.h"

#include "levels/LevelSteps.h"

namespace kiko {

void FollowPlayerAI::Describe(TypeInfo<FollowPlayerAI>& t) { t.Method("SetParameters", &FollowPlayerAI::SetParameters); }

void FollowPlayerAI::Awake() { Invoke("SetParameters", 1.5); }

void FollowPlayerAI::SetParameters() {
    agent = gameObject().GetComponent<NavMeshAgent>();
    anim = gameObject().GetComponent<Animator>();
    if (!agent || !anim) throw MissingReference(gameObject().Name() + " has no NavMeshAgent or Animator to follow with");
    // Taken last, after the agent and animator have been checked, so a set Destination tells
    // Update that all three are there. With no heroine yet, it stays unset and the companion
    // doesn't move.
    if (GameObject* heroine = levels::CurrentPlayer()) Destination = &heroine->transform;
}

void FollowPlayerAI::Update() {
    if (!Destination) return;
    const Vector3 heroine = Destination->Position();
    if (glm::length(heroine - transform().Position()) > agent->stoppingDistance) {
        agent->SetEnabled(true);
        agent->SetDestination(heroine);
        // The other trigger cleared: one fired in an earlier frame would turn it straight back.
        anim->ResetTrigger("Idle");
        anim->SetTrigger("Walk");
    } else {
        agent->SetEnabled(false);
        anim->ResetTrigger("Walk");
        anim->SetTrigger("Idle");
    }
}

KIKO_COMPONENT(FollowPlayerAI);

}  // namespace kiko
