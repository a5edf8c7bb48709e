/*
 * Sets up the hut level: Awake publishes the component through Instance, puts the state at
 * FindPalce and shows the objective. Level19collissionManager later reads that state and the two
 * checked references to finish the level.
 */
#include "levels/Level19.h"

#include "levels/LevelSteps.h"

namespace kiko {
namespace {

void Check(const Level19& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"LevelEndCutScene", static_cast<bool>(level.LevelEndCutScene)},
                              {"AnimeBoy", static_cast<bool>(level.AnimeBoy)},
                          });
}

}  // namespace

void Level19::Describe(TypeInfo<Level19>& t) {
    t.Field("LevelEndCutScene", &Level19::LevelEndCutScene);
    t.Field("AnimeBoy", &Level19::AnimeBoy);
    t.Validate(&Check);
}

void Level19::Awake() {
    Instance = this;
    currentState = State::FindPalce;
    levels::ShowObjective("FIND A PLACE TO BUILD HUT");
}

KIKO_COMPONENT(Level19);

}  // namespace kiko
