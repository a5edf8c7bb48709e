#pragma once
// The state handler of the heroine's cheering state ("Joy" in Animators/Heroine): a level starts
// the cheer by setting the heroine's "Joy" to true; while she cheers the walking HUD is hidden.

#include "platform/anim/Animator.h"

namespace kiko {

class JoySMB final : public StateMachineBehaviour {
public:
    /// Hides the HUD, plays "Yippie" and sets "Joy" back to false.
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    /// Shows the HUD again.
    void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace kiko
