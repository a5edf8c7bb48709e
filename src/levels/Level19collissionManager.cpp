/*
 * Finishes the hut level on arrival if the state is FindPalce: the ad break runs first, then this
 * trigger, the HUD and the player are deactivated and the cutscene takes over.
 */
#include "levels/Level19collissionManager.h"

#include "game/GamePlayManager.h"
#include "levels/Level19.h"

namespace kiko {

void Level19collissionManager::Reached() {
    Level19& level = *Level19::Instance;
    if (level.currentState != Level19::State::FindPalce) return;
    levels::AdBreak();
    levels::SetActive({&gameObject(), GamePlayManager::Instance->Hud, &levels::RequirePlayer()}, false);
    level.LevelEndCutScene->SetActive(true);
    level.AnimeBoy->SetActive(false);
}

KIKO_COMPONENT(Level19collissionManager);

}  // namespace kiko
