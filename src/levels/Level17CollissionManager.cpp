/*
 * Closes the bridge level when the trigger reports arrival: after the state check comes the ad
 * break, then HUD, player and camera go off before the cutscene object goes on.
 */
#include "levels/Level17CollissionManager.h"

#include "game/GamePlayManager.h"
#include "levels/Level17.h"

namespace kiko {

void Level17CollissionManager::Reached() {
    Level17& level = *Level17::Instance;
    if (level.CurretState != Level17::States::GoToTheBridge) return;
    levels::AdBreak();
    levels::SetActive({GamePlayManager::Instance->Hud, &levels::RequirePlayer(), GamePlayManager::Instance->TPSCam},
                      false);
    level.LevelEndCutscene->SetActive(true);
}

KIKO_COMPONENT(Level17CollissionManager);

}  // namespace kiko
