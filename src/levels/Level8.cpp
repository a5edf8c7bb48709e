/*
 * Holds the robber level's scene references and its objective. Awake publishes the component
 * through Instance and starts at ReachHome; Level8CollissionManager reads that state on arrival
 * and later moves it to FindRobber.
 */
#include "levels/Level8.h"

#include "levels/LevelSteps.h"

namespace kiko {
namespace {

// Reports by name which of the three references are set.
void Check(const Level8& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"reachHome", static_cast<bool>(level.reachHome)},
                              {"Robber", static_cast<bool>(level.Robber)},
                              {"LevelEndCutscene", static_cast<bool>(level.LevelEndCutscene)},
                          });
}

}  // namespace

void Level8::Describe(TypeInfo<Level8>& t) {
    t.Field("reachHome", &Level8::reachHome);
    t.Field("Robber", &Level8::Robber);
    t.Field("LevelEndCutscene", &Level8::LevelEndCutscene);
    t.Validate(&Check);
}

void Level8::Awake() {
    Instance = this;
    CurrentState = States::ReachHome;
    levels::ShowObjective("CHASE THE ROBBER BEFORE HE GETS AWAY.");
}

KIKO_COMPONENT(Level8);

}  // namespace kiko
