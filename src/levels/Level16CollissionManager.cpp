/*
 * Ends the harvest level when the objective trigger reports arrival: outside GotoField nothing
 * happens, otherwise the ad break comes before play objects are swapped for the closing cutscene.
 */
#include "levels/Level16CollissionManager.h"

#include "game/GamePlayManager.h"
#include "levels/Level16.h"

namespace kiko {

void Level16CollissionManager::Reached() {
    Level16& level = *Level16::Instance;
    if (level.CurrentState != Level16::States::GotoField) return;
    levels::AdBreak();
    levels::SetActive({GamePlayManager::Instance->Hud, &levels::RequirePlayer(), GamePlayManager::Instance->TPSCam},
                      false);
    level.LevelEndCutscene->SetActive(true);
    level.Boy->SetActive(false);
}

KIKO_COMPONENT(Level16CollissionManager);

}  // namespace kiko
