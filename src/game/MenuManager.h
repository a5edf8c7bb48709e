#pragma once
// The menu spawner, one per process: the menu catalogue (resource names under "Menus/"), set in
// the loading scene, and the level template names (under "Levels/") from the level catalogue.

#include "platform/engine/Asset.h"
#include "platform/engine/Behaviour.h"
#include "shared/LevelCatalogue.h"

#include <string>
#include <vector>

namespace kiko {

class MenuManager : public Behaviour {
public:
    /// The registered spawner (the first one created).
    static inline Ref<MenuManager> Instance;

    /// The level template names under "Levels/", by level index, from the level catalogue.
    std::vector<std::string> Levels;
    std::string LevelComplete;
    std::string MainMenu;
    std::string LevelSelection;
    std::string Loading;
    std::string Header;
    std::string PauseMenu;
    std::string ObjectivePanel;
    std::string Settings;
    std::string StoryTeller;
    std::string Store;
    std::string NoVideoAlert;
    std::string SaveMeMenu;
    std::string CharacterCustomization;
    std::string WaitForAd;
    std::string ResetActivites;

    static void Describe(TypeInfo<MenuManager>& t);

    /// Registers the first spawner, keeps this object across scene loads, fills Levels from the
    /// level catalogue and reads the menus' templates (bad data in one is reported at once). A
    /// second spawner (the loading scene visited again) destroys its object at once.
    void Awake() override;
    /// Instantiates the template "Menus/" + MenuName at the root of the scene, logging both steps.
    void InstantiateMenu(std::string MenuName);
    /// Hides for good the map marker on `myObj`'s parent (a destination that was reached): its
    /// size becomes 0 and it is no longer active. A warning when the parent has no marker.
    void HideMarker(GameObject& myObj);

private:
    /// Keeps the level catalogue read for the process.
    Asset<LevelCatalogue> m_catalogue;
};

}  // namespace kiko
