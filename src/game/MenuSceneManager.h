#pragma once
// The guard of the menu scene: makes sure a main menu is shown on every arrival.

#include "platform/engine/Behaviour.h"

namespace kiko {

class MenuSceneManager : public Behaviour {
public:
    static void Describe(TypeInfo<MenuSceneManager>& t) {
        t.Method("CheckForMainMenu", &MenuSceneManager::CheckForMainMenu);
    }

    void Awake() override { CheckForMainMenu(); }
    /// Stops when "MainMenu(Clone)" exists; otherwise spawns the main menu and checks again in 1 s.
    /// A main menu it spawned that is gone at the check was left by the player (for the story, the
    /// store, customization): no second one is spawned over where they went.
    void CheckForMainMenu();

private:
    bool m_spawned = false;
};

}  // namespace kiko
