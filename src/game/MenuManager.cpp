/*
 * Spawns menus by resource name and holds the catalogue of those names for the rest of the game.
 * The level list is checked against the level templates through the validator that Describe
 * registers, and Awake loads each catalogued menu once. After that, other code passes one of the
 * catalogue names to InstantiateMenu whenever it wants a menu on screen.
 */
#include "game/MenuManager.h"

#include "motion/MapMarker.h"
#include "platform/engine/Engine.h"

#include <fmt/format.h>

namespace kiko {
namespace {

// Every level the list names must have its template, or the gameplay scene could not play it.
void CheckLevels(const MenuManager& menus, ReadContext& c) {
    // The lookup goes through Engine::Current(), so without a running engine the list is left
    // unchecked.
    if (!Engine::Running()) return;
    ReadContext::Scope levels(c, "Levels");
    for (std::size_t i = 0; i < menus.Levels.size(); ++i) {
        if (Engine::Current().FindAsset("Resources/Levels/" + menus.Levels[i] + ".json")) continue;
        // Opened only for a missing template, so the failure is placed under "Levels" and then the
        // index: a bad third entry is reported at 2.
        ReadContext::Scope at(c, i);
        c.Fail(fmt::format("the name of a level template Resources/Levels/<name>.json, found \"{}\"", menus.Levels[i]));
    }
}

}  // namespace

void MenuManager::Describe(TypeInfo<MenuManager>& t) {
    t.Field("Levels", &MenuManager::Levels);
    t.Field("LevelComplete", &MenuManager::LevelComplete);
    t.Field("MainMenu", &MenuManager::MainMenu);
    t.Field("LevelSelection", &MenuManager::LevelSelection);
    t.Field("Loading", &MenuManager::Loading);
    t.Field("Header", &MenuManager::Header);
    t.Field("PauseMenu", &MenuManager::PauseMenu);
    t.Field("ObjectivePanel", &MenuManager::ObjectivePanel);
    t.Field("Settings", &MenuManager::Settings);
    t.Field("StoryTeller", &MenuManager::StoryTeller);
    t.Field("Store", &MenuManager::Store);
    t.Field("NoVideoAlert", &MenuManager::NoVideoAlert);
    t.Field("SaveMeMenu", &MenuManager::SaveMeMenu);
    t.Field("CharacterCustomization", &MenuManager::CharacterCustomization);
    t.Field("WaitForAd", &MenuManager::WaitForAd);
    t.Field("ResetActivites", &MenuManager::ResetActivites);
    t.Method("InstantiateMenu", &MenuManager::InstantiateMenu);
    t.Validate(&CheckLevels);
}

void MenuManager::Awake() {
    // A later spawner leaves the first one in place.
    if (!Instance) Instance = this;
    DontDestroyOnLoad(gameObject());
    // Read every menu now, so that bad menu data stops the start rather than a later step.
    for (const std::string* menu : {&LevelComplete, &MainMenu, &LevelSelection, &Loading, &Header, &PauseMenu,
                                    &ObjectivePanel, &Settings, &StoryTeller, &Store, &NoVideoAlert, &SaveMeMenu,
                                    &CharacterCustomization, &WaitForAd, &ResetActivites})
        (void)Resources::Load("Menus/" + *menu);
}

void MenuManager::InstantiateMenu(std::string MenuName) {
    Log::Info("Menu Name : " + MenuName);
    // "MainMenu" loads "Menus/MainMenu". The copy is then found in the scene as "MainMenu(Clone)",
    // which is how other code tells that a menu is already open.
    GameObject& menu = Instantiate(Resources::Load("Menus/" + MenuName));
    Log::Info("Menu Loaded : " + menu.Name() + "  and  " + menu.ToString());
}

void MenuManager::HideMarker(GameObject& myObj) {
    Transform* parent = myObj.transform.Parent();
    // An object at the root has no parent and ends in the same warning as a parent without a
    // marker.
    MapMarker* marker = parent ? parent->Owner().GetComponent<MapMarker>() : nullptr;
    if (!marker) {
        Log::Warning("No map marker on the parent of " + myObj.Path());
        return;
    }
    marker->markerSize = 0;
    marker->isActive = false;
}

KIKO_COMPONENT(MenuManager);

}  // namespace kiko
