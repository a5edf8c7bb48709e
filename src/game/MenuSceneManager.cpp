/*
 * Spawns the main menu when the scene has none, then looks once more a second later.
 */
#include "game/MenuSceneManager.h"

#include "game/MenuManager.h"
#include "platform/engine/Engine.h"

namespace kiko {

void MenuSceneManager::CheckForMainMenu() {
    if (GameObject::Find("MainMenu(Clone)")) {
        Log::Info("Found MainMenu(Clone)");
        return;
    }
    if (m_spawned) return;
    Log::Info("Can't Find Main Menu. Instantiating One.");
    MenuManager::Instance->InstantiateMenu(MenuManager::Instance->MainMenu);
    // Stays false if the spawn left no such object, so the next check tries again.
    m_spawned = GameObject::Find("MainMenu(Clone)") != nullptr;
    Invoke("CheckForMainMenu", 1);
}

KIKO_COMPONENT(MenuSceneManager);

}  // namespace kiko
