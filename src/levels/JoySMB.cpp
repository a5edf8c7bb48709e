#include "levels/JoySMB.h"

#include "game/AudioManager.h"
#include "game/GamePlayManager.h"

namespace kiko {
namespace {

// The walking HUD of the gameplay scene; the heroine of the menus has none.
void ShowHud(bool shown) {
    if (GamePlayManager* game = GamePlayManager::Instance.Get()) game->Hud->SetActive(shown);
}

}  // namespace

void JoySMB::OnStateEnter(Animator& animator, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
    ShowHud(false);
    AudioManager::Instance->PlaySound(AudioManager::Instance->Yippie);
    animator.SetBool("Joy", false);
}

void JoySMB::OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
    ShowHud(true);
}

KIKO_STATE_MACHINE_BEHAVIOUR(JoySMB);

}  // namespace kiko
