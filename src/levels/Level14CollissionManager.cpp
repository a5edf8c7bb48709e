/*
 * Swaps the walking game for the fire minigame. The trigger switches itself off with the HUD and
 * the heroine, while the state stays at LitFire for the minigame to advance.
 */
#include "levels/Level14CollissionManager.h"

#include "game/GamePlayManager.h"
#include "levels/level14.h"

namespace kiko {

void Level14CollissionManager::Reached() {
    level14& level = *level14::Instance;
    if (level.CurrentState != level14::States::LitFire) return;
    levels::AdBreak();
    levels::SetActive({&gameObject(), GamePlayManager::Instance->Hud, &levels::RequirePlayer()}, false);
    level.LitFireController->SetActive(true);
}

KIKO_COMPONENT(Level14CollissionManager);

}  // namespace kiko
