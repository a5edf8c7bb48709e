/*
 * Holds the apple-tree level's references and its static state, which Awake resets to FindTree and
 * Level2HudController moves on once the apples fall. The ending runs from InitateAnimation through
 * the EndLevel routine to levels::EndLevel with the cutscene.
 */
#include "levels/Level2.h"

#include "game/PlayerManager.h"
#include "levels/LevelSteps.h"
#include "platform/engine/AppStatics.h"

namespace kiko {
namespace {

void Check(const Level2& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"HomeDestination", static_cast<bool>(level.HomeDestination)},
                              {"Tree", static_cast<bool>(level.Tree)},
                              {"LevelEnd", static_cast<bool>(level.LevelEnd)},
                          });
}

}  // namespace

void Level2::Describe(TypeInfo<Level2>& t) {
    t.Field("HomeDestination", &Level2::HomeDestination);
    t.Field("ApplesOnTree", &Level2::ApplesOnTree);
    t.Field("Tree", &Level2::Tree);
    t.Field("LevelEnd", &Level2::LevelEnd);
    t.Method("ShakeTree", &Level2::ShakeTree);
    t.Validate(&Check);
}

void Level2::Awake() {
    Instance = this;
    CurrentState = Level2State::FindTree;
    levels::ShowObjective("GO TO THE TREE");
}

void Level2::ShakeTree() { Tree->Play("TreeShake"); }

void Level2::InitateAnimation(const Collider& /*other*/) { StartRoutine(EndLevel()); }

Routine Level2::EndLevel() {
    co_await WaitForSeconds(1);
    // Qualified, since a plain EndLevel here would name this member routine.
    levels::EndLevel(LevelEnd);
}

KIKO_COMPONENT(Level2);

// The heroine's shake of the apple tree (an animation event) shakes the tree.
KIKO_AT_APP_START([] {
    PlayerManager::shakeTree = [] {
        // The hook is installed once for the app and outlives the level, so it does nothing when
        // no Level2 is live.
        if (Level2::Instance) Level2::Instance->ShakeTree();
    };
});

}  // namespace kiko
