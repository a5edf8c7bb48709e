/*
 * Sets up the lost-pet level: Check requires the cutscene, home and pet references, and Awake
 * publishes the component through Instance, where the home trigger finds the pet to hide and the
 * cutscene to play.
 */
#include "levels/Level4.h"

#include "levels/LevelSteps.h"

namespace kiko {
namespace {

void Check(const Level4& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"Level4End", static_cast<bool>(level.Level4End)},
                              {"Home", static_cast<bool>(level.Home)},
                              {"Dog", static_cast<bool>(level.Dog)},
                          });
}

}  // namespace

void Level4::Describe(TypeInfo<Level4>& t) {
    t.Field("Level4End", &Level4::Level4End);
    t.Field("Home", &Level4::Home);
    t.Field("Dog", &Level4::Dog);
    t.Validate(&Check);
}

void Level4::Awake() {
    // Registered on creation, since the home trigger dereferences Instance without testing it.
    Instance = this;
    levels::ShowObjective("DONT BE ALONE YOUR PET IS RUNNING AWAY FROM YOU GO FIND HIM");
}

KIKO_COMPONENT(Level4);

}  // namespace kiko
