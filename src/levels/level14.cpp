/*
 * Puts the level into its opening state and, through Check as the type's validator, makes a
 * template with an unset reference fail when it is read.
 */
#include "levels/level14.h"

#include "levels/LevelSteps.h"

namespace kiko {
namespace {

void Check(const level14& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"LitFireController", static_cast<bool>(level.LitFireController)},
                              {"LevelEndCutScene", static_cast<bool>(level.LevelEndCutScene)},
                          });
}

}  // namespace

void level14::Describe(TypeInfo<level14>& t) {
    t.Field("LitFireController", &level14::LitFireController);
    t.Field("LevelEndCutScene", &level14::LevelEndCutScene);
    t.Validate(&Check);
}

void level14::Awake() {
    // The assignment is unconditional, so a later instance replaces an earlier one.
    Instance = this;
    CurrentState = States::LitFire;
    levels::ShowObjective("REACH HOME AND LIT FIRE");
}

KIKO_COMPONENT(level14);

}  // namespace kiko
