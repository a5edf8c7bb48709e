/*
 * Holds the treasure level's setup and its current objective. Awake publishes the component
 * through Instance, which Level6CollissionManager uses to check the objective and advance it to
 * digging; LevelComepleted then plays the ending.
 */
#include "levels/Level6.h"

#include "levels/LevelSteps.h"

namespace kiko {
namespace {

void Check(const Level6& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"TressurePosition", static_cast<bool>(level.TressurePosition)},
                              {"Level6EndCutscne", static_cast<bool>(level.Level6EndCutscne)},
                          });
}

}  // namespace

void Level6::Describe(TypeInfo<Level6>& t) {
    t.Field("TressurePosition", &Level6::TressurePosition);
    t.Field("Level6EndCutscne", &Level6::Level6EndCutscne);
    t.Method("LevelComepleted", &Level6::LevelComepleted);
    t.Validate(&Check);
}

void Level6::Awake() {
    Instance = this;
    CurrentState = States::FindTheTressure;
    levels::ShowObjective("FIND THE PLACE WHERE TRESSURE IS BURRIED.");
}

// Leaves CurrentState as it is; only the cutscene is handed to EndLevel.
void Level6::LevelComepleted() { levels::EndLevel(Level6EndCutscne); }

KIKO_COMPONENT(Level6);

}  // namespace kiko
