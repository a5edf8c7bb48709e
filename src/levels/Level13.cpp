#include "levels/Level13.h"

#include "levels/LevelSteps.h"
#include "motion/ThrowControl.h"
#include "platform/engine/AppStatics.h"

namespace kiko {
namespace {

void Check(const Level13& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"StonePoint", static_cast<bool>(level.StonePoint)},
                              {"HuntingPoint", static_cast<bool>(level.HuntingPoint)},
                              {"LevelEndCutScene", static_cast<bool>(level.LevelEndCutScene)},
                              {"throwController", static_cast<bool>(level.throwController)},
                          });
}

}  // namespace

void Level13::Describe(TypeInfo<Level13>& t) {
    t.Field("StonePoint", &Level13::StonePoint);
    t.Field("HuntingPoint", &Level13::HuntingPoint);
    t.Field("LevelEndCutScene", &Level13::LevelEndCutScene);
    t.Field("throwController", &Level13::throwController);
    t.Validate(&Check);
}

void Level13::Awake() {
    Instance = this;
    CurrentState = States::PickStones;
}

Routine Level13::LevelComplete() {
    // Run by another component: the level may be gone by the end of the wait.
    const Ref<Level13> self(this);
    co_await WaitForSeconds(4);
    // Must come before any member is touched: after the wait, LevelEndCutScene and throwController
    // would otherwise be read from a level that may have been destroyed.
    if (!self) co_return;
    LevelEndCutScene->SetActive(true);
    throwController->SetActive(false);
}

KIKO_COMPONENT(Level13);

// A hit ends the bird hunt, as a routine of the throw control.
KIKO_AT_APP_START([] {
    ThrowControl::onHit = [](ThrowControl& thrower) {
        if (Level13* level = Level13::Instance.Get()) thrower.StartRoutine(level->LevelComplete());
    };
});

}  // namespace kiko
