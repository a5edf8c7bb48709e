#pragma once
// The shipped game booted to the menu scene with the ad plug-in fresh, for the menu tests.

#include "AdTest.h"

#include "game/MenuManager.h"
#include "shared/GameConstants.h"

namespace kiko::test {

class MenuTest : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        StartEngine();
        // No app-open ad at start: it would cover the app, and stop the game, in the middle of
        // the menus.
        for (int tier = 1; tier <= 3; ++tier)
            Network().SetUnitFill("kiko/app-open/tier-" + std::to_string(tier), false, "No fill.");
        engine->LoadSceneNow(0);
    }
    /// Runs the loading scene into the menu scene, with its main menu past its first frame.
    void ToMainMenu() {
        Seconds(3.05);
        Frames(1);
    }
    /// Loads scene `index` and runs the frame at whose end it comes.
    void EnterScene(int index) {
        engine->LoadScene(index);
        Frames(1);
    }
    static void Open(const std::string& menu) { MenuManager::Instance->InstantiateMenu(menu); }
    [[nodiscard]] static bool Shown(std::string_view path) {
        GameObject* object = Engine::Current().FindPath(path);
        return object && object->ActiveInHierarchy();
    }
    [[nodiscard]] static GameObject& At(std::string_view path) {
        GameObject* object = Engine::Current().FindPath(path);
        if (!object) throw MissingReference("no object at " + std::string(path));
        return *object;
    }
};

}  // namespace kiko::test
