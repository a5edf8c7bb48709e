/*
 * Opens the level-complete menu on enabling; the skip button may be unset, but MenuManager must
 * already exist.
 */
#include "story/LevelEndCutsceneCompleted.h"

#include "game/MenuManager.h"

namespace kiko {

void LevelEndCutsceneCompleted::OnEnable() {
    if (SkipInLevelComplete) SkipInLevelComplete->SetActive(false);
    MenuManager::Instance->InstantiateMenu(MenuManager::Instance->LevelComplete);
}

KIKO_COMPONENT(LevelEndCutsceneCompleted);

}  // namespace kiko
