/*
 * Holds the shared state of the locked-door level. Check makes sure the scene objects are set, and
 * Awake publishes the component through Instance, through which the level's triggers and the dig
 * panel read and advance CurrentState.
 */
#include "levels/Level3.h"

#include "levels/LevelSteps.h"

namespace kiko {
namespace {

void Check(const Level3& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"LevelEndCutScene", static_cast<bool>(level.LevelEndCutScene)},
                              {"DoorOpneninPosiiton", static_cast<bool>(level.DoorOpneninPosiiton)},
                              {"Key", static_cast<bool>(level.Key)},
                              {"Door", static_cast<bool>(level.Door)},
                          });
}

}  // namespace

void Level3::Describe(TypeInfo<Level3>& t) {
    t.Field("LevelEndCutScene", &Level3::LevelEndCutScene);
    t.Field("DoorOpneninPosiiton", &Level3::DoorOpneninPosiiton);
    t.Field("Key", &Level3::Key);
    t.Field("Door", &Level3::Door);
    t.Validate(&Check);
}

void Level3::Awake() {
    Instance = this;
    // The triggers branch on this state, so the first arrival must find it at FindHome.
    CurrentState = Level3States::FindHome;
    levels::ShowObjective("FIND THE HOME.");
}

KIKO_COMPONENT(Level3);

}  // namespace kiko
