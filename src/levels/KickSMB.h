#pragma once
// The state handler of the fighters' attack states: fires the kick's effects on the fighter's
// CharacterVfxAndSoundsManager while the attack is at its moment of impact, a window of the
// state's normalised time that depends on the kick ("Combo"), and lets the next attack sound
// again once the state is left.

#include "levels/CharacterVfxAndSoundsManager.h"
#include "platform/anim/Animator.h"

namespace kiko {

class KickSMB final : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    /// The fighter's effects, found once per attack rather than every frame of it.
    Ref<CharacterVfxAndSoundsManager> m_effects;
};

}  // namespace kiko
