#pragma once
// The pet that walks to a target and celebrates there: in the fish level to the fish it is given
// (once the level lets it eat), in the bridge level to the heroine once she is across.

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/nav/NavMeshAgent.h"

namespace kiko {

class Level5DogController : public Behaviour {
public:
    /// Its own navigation agent, taken on creation.
    Ref<NavMeshAgent> AI;

    static void Describe(TypeInfo<Level5DogController>& t);

    void Awake() override;
    void Update() override;

private:
    void GoToFish();
    void GoToHeroine();
    /// After 1 s of game time: the fish eaten, the music for the dance, the heroine celebrating.
    Routine Celebrate();

    Ref<Animator> m_anim;  // its own, with the bools "Walk" and "eat"
};

}  // namespace kiko
