#pragma once
// The main menu, hub of the menu scene: Play (through character customization), the story, the
// store, customization, settings, rating and level select. Its two static flags tell the menus
// that follow it how they were opened.

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"

namespace kiko {

class MainMenumanager : public Behaviour {
public:
    /// Decoration animated until Play is pressed.
    Ref<GameObject> PlanyAniamtion;
    /// The heroine model of the menu (bool parameter "Play").
    Ref<Animator> Player;
    Ref<GameObject> RateButton;
    /// What lasts as long as the app, put back as at process start at every engine's start
    /// (the folder's state reset); the names below are its members.
    struct ProcessState {
        /// The story teller was opened from here: it offers its skip and returns here at the end.
        bool FromMainMenu = false;
        /// Customization was opened by Play: it shows Next, which starts play.
        bool ShowNextButton = false;
    };
    static ProcessState processState;
    static inline bool& FromMainMenu = processState.FromMainMenu;
    static inline bool& ShowNextButton = processState.ShowNextButton;

    static void Describe(TypeInfo<MainMenumanager>& t);

    /// Marks the tutorial done, frees the cursor, starts the menu music, opens the header and
    /// tells the ad controller the main menu is up.
    void Awake() override;
    /// Shows the rate button, prompts for a rating once when the counter reads 2, and clears
    /// ShowNextButton.
    void Start() override;

    void PlayClicked();
    void StoryTellerListener();
    void StoreButtonClicked();
    void CharacterCustomizationButtonClicked();
    void Settings();
    void RateUsClicked();
    /// Opens level select in place of the main menu.
    void LevelSelectionClicked();
    /// Starts play at the furthest unlocked level.
    void SwitchScene();
    /// Stores the furthest unlocked level as the one to play, shows the loading menu and loads the
    /// gameplay scene (the menus' way into play).
    static void PlayFurthestLevel();

private:
    static void Open(const std::string& menu);
};

}  // namespace kiko
