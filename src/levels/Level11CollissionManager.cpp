/*
 * Ends the charger level on the first arrival; moving the state to PutPhoneOnChargeing makes the
 * guard turn away later arrivals.
 */
#include "levels/Level11CollissionManager.h"

#include "levels/Level11.h"

namespace kiko {

void Level11CollissionManager::Reached() {
    Level11& level = *Level11::Instance;
    if (level.CurrentState != Level11::State::TakePhoneHome) return;
    levels::AdBreak();
    level.CurrentState = Level11::State::PutPhoneOnChargeing;
    levels::EndLevel(level.LevelEndCutScene);
}

KIKO_COMPONENT(Level11CollissionManager);

}  // namespace kiko
