/*
 * Starts the phone level: Awake publishes the component through instance and resets the state that
 * Level10CollisionManager later tests and advances. Check demands the closing cutscene, which that
 * trigger hands to EndLevel.
 */
#include "levels/Level10.h"

#include "levels/LevelSteps.h"

namespace kiko {
namespace {

void Check(const Level10& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"LevelEndCutScene", static_cast<bool>(level.LevelEndCutScene)},
                          });
}

}  // namespace

void Level10::Describe(TypeInfo<Level10>& t) {
    t.Field("LevelEndCutScene", &Level10::LevelEndCutScene);
    t.Validate(&Check);
}

void Level10::Awake() {
    instance = this;
    CurrentState = State::FindThePhone;
    levels::ShowObjective("FIND THE PHONE.");
}

KIKO_COMPONENT(Level10);

}  // namespace kiko
