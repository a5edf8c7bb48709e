#include "game/LoadSceneManager.h"

#include "game/CharactercutsomizationManager.h"
#include "platform/engine/Engine.h"

namespace kiko {

void LoadSceneManager::Awake() {
    // The default outfit is the player's from the first start, so no gift is ever that one.
    if (CharactercutsomizationManager::IsPlayerUnlock(0) == 0) CharactercutsomizationManager::UnlockPlayer(0);
}

void LoadSceneManager::Start() { Invoke("LoadScene", delay); }

void LoadSceneManager::LoadScene() { SceneManager::LoadScene(sceneName); }

KIKO_COMPONENT(LoadSceneManager);

}  // namespace kiko
