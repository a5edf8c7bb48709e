/*
 * Picks the level's opening on the first frame from a single flag, and has both scene references
 * checked for being set when the component is read.
 */
#include "levels/Level1.h"

#include "levels/LevelSteps.h"
#include "shared/GameConstants.h"

namespace kiko {
namespace {

void Check(const Level1& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"TuorialManager", static_cast<bool>(level.TuorialManager)},
                              {"LevelEndCutscene", static_cast<bool>(level.LevelEndCutscene)},
                          });
}

}  // namespace

void Level1::Describe(TypeInfo<Level1>& t) {
    t.Field("TuorialManager", &Level1::TuorialManager);
    t.Field("LevelEndCutscene", &Level1::LevelEndCutscene);
    t.Validate(&Check);
}

void Level1::Start() {
    if (GameConstants::IsTutorial() != 0) {
        // Each branch sets the object's state explicitly, so the outcome doesn't depend on how the
        // template left it.
        TuorialManager->SetActive(false);
        levels::ShowObjective("GO TO THE SHELTER");
    } else {
        TuorialManager->SetActive(true);
    }
}

KIKO_COMPONENT(Level1);

}  // namespace kiko
