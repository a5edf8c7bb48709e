#include "levels/Level15.h"

#include "levels/LevelSteps.h"

namespace kiko {
namespace {

void Check(const Level15& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"Controls", static_cast<bool>(level.Controls)},
                              {"LevelCompleteCutScene", static_cast<bool>(level.LevelCompleteCutScene)},
                              {"LevelFailCutScene", static_cast<bool>(level.LevelFailCutScene)},
                              {"Cam1", static_cast<bool>(level.Cam1)},
                              {"Cam2", static_cast<bool>(level.Cam2)},
                              {"Wolfcam", static_cast<bool>(level.Wolfcam)},
                              {"Brain", static_cast<bool>(level.Brain)},
                              {"Wolf", static_cast<bool>(level.Wolf)},
                              {"Wolf_Destination", static_cast<bool>(level.Wolf_Destination)},
                          });
}

}  // namespace

void Level15::Describe(TypeInfo<Level15>& t) {
    t.Field("Controls", &Level15::Controls);
    t.Field("LevelCompleteCutScene", &Level15::LevelCompleteCutScene);
    t.Field("LevelFailCutScene", &Level15::LevelFailCutScene);
    t.Field("Cam1", &Level15::Cam1);
    t.Field("Cam2", &Level15::Cam2);
    t.Field("Wolfcam", &Level15::Wolfcam);
    t.Field("Brain", &Level15::Brain);
    t.Field("Wolf", &Level15::Wolf);
    t.Field("Wolf_Destination", &Level15::Wolf_Destination);
    t.Field("Win", &Level15::Win);
    t.Field("time", &Level15::time);
    t.Validate(&Check);
}

void Level15::Awake() {
    Instance = this;
    Win = false;
    Cam2->SetActive(true);
    Cam1->SetActive(false);
}

KIKO_COMPONENT(Level15);

}  // namespace kiko
