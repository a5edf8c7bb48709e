/*
 * Ends the phone level on the first arrival; moving the state to PhoneFound makes the guard turn
 * away later arrivals.
 */
#include "levels/Level10CollisionManager.h"

#include "levels/Level10.h"

namespace kiko {

void Level10CollisionManager::Reached() {
    Level10& level = *Level10::instance;
    if (level.CurrentState != Level10::State::FindThePhone) return;
    levels::AdBreak();
    level.CurrentState = Level10::State::PhoneFound;
    levels::EndLevel(level.LevelEndCutScene);
}

KIKO_COMPONENT(Level10CollisionManager);

}  // namespace kiko
