/*
 * Swaps the heroine's jacket for the dressed torso, provided a Level17 is live and its
 * DressUpPlayer flag is set. One static function serves both this component's OnEnable and
 * PlayerManager, which reaches it through the wearOutfit hook installed at app start.
 */
#include "levels/Level17PlayerManger.h"

#include "levels/Level17.h"
#include "game/PlayerManager.h"
#include "levels/LevelSteps.h"
#include "platform/engine/AppStatics.h"

namespace kiko {
namespace {

void Check(const Level17PlayerManger& outfit, ReadContext& c) {
    levels::RequireAll(c, {
                              {"Torso", static_cast<bool>(outfit.Torso)},
                              {"Jacket", static_cast<bool>(outfit.Jacket)},
                          });
}

}  // namespace

void Level17PlayerManger::Describe(TypeInfo<Level17PlayerManger>& t) {
    t.Field("Torso", &Level17PlayerManger::Torso);
    t.Field("Jacket", &Level17PlayerManger::Jacket);
    t.Validate(&Check);
}

void Level17PlayerManger::OnEnable() { WearDateOutfit(Jacket, Torso); }

void Level17PlayerManger::WearDateOutfit(const Ref<GameObject>& jacket, const Ref<MeshRenderer>& torso) {
    // The flag is static and outlives the level, so the test for a live instance keeps the outfit
    // out of other levels.
    if (!Level17::Instance || !Level17::DressUpPlayer) return;
    jacket->SetActive(false);
    torso->SetEnabled(true);
}

KIKO_COMPONENT(Level17PlayerManger);

// The heroine appears dressed for the date once she dressed up.
KIKO_AT_APP_START([] { PlayerManager::wearOutfit = &Level17PlayerManger::WearDateOutfit; });

}  // namespace kiko
