#include "levels/Level9.h"

#include "game/GameConstants.h"
#include "levels/LevelSteps.h"

namespace kiko {
namespace {

void Check(const Level9& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"Player", static_cast<bool>(level.Player)},
                              {"Opponenet", static_cast<bool>(level.Opponenet)},
                              {"LevelEndCutScene", static_cast<bool>(level.LevelEndCutScene)},
                              {"LevelEndCutSceneFail", static_cast<bool>(level.LevelEndCutSceneFail)},
                          });
}

}  // namespace

void Level9::Describe(TypeInfo<Level9>& t) {
    t.Field("Player", &Level9::Player);
    t.Field("Opponenet", &Level9::Opponenet);
    t.Field("P_Health", &Level9::P_Health);
    t.Field("O_Health", &Level9::O_Health);
    t.Field("LevelEndCutScene", &Level9::LevelEndCutScene);
    t.Field("LevelEndCutSceneFail", &Level9::LevelEndCutSceneFail);
    t.Field("Particales", &Level9::Particales);
    t.Field("SubtractionFactor", &Level9::SubtractionFactor);
    t.Validate(&Check);
}

void Level9::OnEnable() {
    GameConstants::LevelWin = false;
    CurrentState = States::GotoArena;
    Instance = this;
}

KIKO_COMPONENT(Level9);

}  // namespace kiko
