#include "game/MenuManager.h"

#include "ads/AdHooks.h"
#include "motion/MapMarker.h"
#include "platform/engine/AppStatics.h"
#include "platform/engine/Engine.h"
#include "shared/LevelCatalogue.h"

namespace kiko {

void MenuManager::Describe(TypeInfo<MenuManager>& t) {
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
}

void MenuManager::Awake() {
    // Kept across scene loads, the spawner is made once per process: a later visit of the loading
    // scene brings a copy (with its reward router), which goes before any of its parts wakes.
    if (Instance && Instance.Get() != this) {
        DestroyImmediate(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    m_catalogue = Asset<LevelCatalogue>::Load(LevelCatalogue::kPath);
    Levels = LevelCatalogue::Templates();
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

// The ad plug-in's answer to a rewarded ad asked for without internet.
KIKO_AT_APP_START([] {
    AdHooks::showNoVideoAlert = [] {
        if (MenuManager* menus = MenuManager::Instance.Get()) menus->InstantiateMenu(menus->NoVideoAlert);
    };
});

}  // namespace kiko
