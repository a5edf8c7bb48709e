#include "levels/Level17.h"

#include "levels/LevelSteps.h"

namespace kiko {
namespace {

void Check(const Level17& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"DestinationPoint", static_cast<bool>(level.DestinationPoint)},
                              {"DressUp", static_cast<bool>(level.DressUp)},
                              {"DressedUpCutScene", static_cast<bool>(level.DressedUpCutScene)},
                              {"LevelEndCutscene", static_cast<bool>(level.LevelEndCutscene)},
                          });
}

}  // namespace

void Level17::Describe(TypeInfo<Level17>& t) {
    t.Field("DestinationPoint", &Level17::DestinationPoint);
    t.Field("DressUp", &Level17::DressUp);
    t.Field("DressedUpCutScene", &Level17::DressedUpCutScene);
    t.Field("LevelEndCutscene", &Level17::LevelEndCutscene);
    t.Validate(&Check);
}

void Level17::Awake() {
    Instance = this;
    CurretState = States::GoToTheBridge;
    DressUpPlayer = false;
    levels::ShowObjective("REACH THE BRIDGE.");
}

KIKO_COMPONENT(Level17);

}  // namespace kiko
