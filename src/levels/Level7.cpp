#include "levels/Level7.h"

#include "levels/LevelSteps.h"

namespace kiko {
namespace {

void Check(const Level7& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"Level7End", static_cast<bool>(level.Level7End)},
                              {"DOGO", static_cast<bool>(level.DOGO)},
                          });
}

}  // namespace

void Level7::Describe(TypeInfo<Level7>& t) {
    t.Field("Hurldes", &Level7::Hurldes);
    t.Field("HurdlesColliders", &Level7::HurdlesColliders);
    t.Field("GotoPlayer", &Level7::GotoPlayer);
    t.Field("Level7End", &Level7::Level7End);
    t.Field("DOGO", &Level7::DOGO);
    t.Field("t", &Level7::t);
    t.Field("angle", &Level7::angle);
    t.Field("lives", &Level7::lives);
    t.Field("Saveme", &Level7::Saveme);
    t.Validate(&Check);
}

void Level7::Awake() {
    Instance = this;
    CurrentState = states::CrossBridge;
    levels::ShowObjective("CROSS THE BRIDGE.");
}

KIKO_COMPONENT(Level7);

}  // namespace kiko
