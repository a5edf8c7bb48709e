/*
 * Answers a confirmation menu: Yes sets the highest level played back to 0, and either answer
 * destroys the menu's object.
 */
#include "economy/ResetActivitiesMenuManager.h"

#include "platform/engine/Engine.h"
#include "shared/GameConstants.h"

namespace kiko {

void ResetActivitiesMenuManager::Describe(TypeInfo<ResetActivitiesMenuManager>& t) {
    t.Method("Yes", &ResetActivitiesMenuManager::Yes);
    t.Method("NO", &ResetActivitiesMenuManager::NO);
}

void ResetActivitiesMenuManager::Yes() {
    GameConstants::SetMaxLevelPlayed(0);
    // The closing step is shared, so both answers end the same way.
    NO();
}

void ResetActivitiesMenuManager::NO() { Destroy(gameObject()); }

KIKO_COMPONENT(ResetActivitiesMenuManager);

}  // namespace kiko
