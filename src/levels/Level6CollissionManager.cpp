/*
 * Switches the treasure level from searching to digging when the heroine reaches the spot: the
 * sickle and the digging controls appear, she is turned and the camera is locked.
 */
#include "levels/Level6CollissionManager.h"

#include "game/GamePlayManager.h"
#include "game/PlayerManager.h"
#include "levels/Level6.h"

namespace kiko {

void Level6CollissionManager::Reached() {
    Level6& level = *Level6::Instance;
    if (level.CurrentState != Level6::States::FindTheTressure) return;
    // Comes after the state check, so an arrival in a later state causes no ad break.
    levels::AdBreak();
    GamePlayManager& game = *GamePlayManager::Instance;
    // The spot goes with this trigger below it, so it cannot fire again.
    levels::SetActive({level.TressurePosition, game.Hud}, false);
    PlayerManager::Instance->Level3Sickle->SetActive(true);
    Transform& her = levels::RequirePlayer().transform;
    const Vector3 angles = her.EulerAngles();
    // Yaw only; her pitch and roll are kept.
    her.SetEulerAngles({angles.x, level.TressurePosition->transform.EulerAngles().y, angles.z});
    game.PluckFruitController->SetActive(true);
    level.CurrentState = Level6::States::DigTressure;
    levels::LockCamera(true);
}

KIKO_COMPONENT(Level6CollissionManager);

}  // namespace kiko
