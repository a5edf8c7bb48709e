/*
 * Instantiates AdsPrefab on the first Awake that has a path; an empty path leaves isSpawned false
 * for a later loader.
 */
#include "ads/LoadAdsController.h"

#include "platform/engine/Engine.h"

namespace kiko {

void LoadAdsController::Awake() {
    if (isSpawned || AdsPrefab.empty()) return;
    Instantiate(Resources::Load(AdsPrefab));
    isSpawned = true;
}

KIKO_COMPONENT(LoadAdsController);

}  // namespace kiko
