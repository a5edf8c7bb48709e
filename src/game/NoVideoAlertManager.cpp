/*
 * Clears the pending reward requests through the router's shared undo, then removes the notice.
 */
#include "game/NoVideoAlertManager.h"

#include "game/PluginCallBackTest.h"
#include "platform/engine/Engine.h"

namespace kiko {

void NoVideoAlertManager::Continue() {
    PluginCallBackTest::UndoPendingRewards();
    Destroy(gameObject());
}

KIKO_COMPONENT(NoVideoAlertManager);

}  // namespace kiko
