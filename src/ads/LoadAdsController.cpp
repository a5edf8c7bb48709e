#include "ads/LoadAdsController.h"

#include "platform/engine/AppStatics.h"
#include "platform/engine/Engine.h"

namespace kiko {

void LoadAdsController::Awake() {
    if (isSpawned || AdsPrefab.empty()) return;
    Instantiate(Resources::Load(AdsPrefab));
    isSpawned = true;
}

KIKO_COMPONENT(LoadAdsController);

KIKO_APP_STATICS(LoadAdsController::isSpawned);

}  // namespace kiko
