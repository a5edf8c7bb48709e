/*
 * Starts the charger level: Awake publishes the component through Instance and resets the state
 * that Level11CollissionManager later tests and advances. Check demands the closing cutscene,
 * which that trigger passes to EndLevel.
 */
#include "levels/Level11.h"

#include "levels/LevelSteps.h"

namespace kiko {
namespace {

void Check(const Level11& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"LevelEndCutScene", static_cast<bool>(level.LevelEndCutScene)},
                          });
}

}  // namespace

void Level11::Describe(TypeInfo<Level11>& t) {
    t.Field("LevelEndCutScene", &Level11::LevelEndCutScene);
    t.Validate(&Check);
}

void Level11::Awake() {
    Instance = this;
    CurrentState = State::TakePhoneHome;
    levels::ShowObjective("CONNECT THE PHONE WITH CHARGER.");
}

KIKO_COMPONENT(Level11);

}  // namespace kiko
