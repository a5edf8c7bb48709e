#include "game/LoadSceneManager.h"

#include "platform/engine/Engine.h"

namespace kiko {

void LoadSceneManager::Start() { Invoke("LoadScene", delay); }

void LoadSceneManager::LoadScene() { SceneManager::LoadScene(sceneName); }

KIKO_COMPONENT(LoadSceneManager);

}  // namespace kiko
