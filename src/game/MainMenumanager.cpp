/*
 * Runs the main menu: Awake prepares cursor, music, header and ad state, Start settles the rating
 * prompt, and the click handlers lead on to other menus or into play. Apart from Settings, which
 * opens with this menu still in place, the handlers destroy this menu's object. FromMainMenu and
 * ShowNextButton outlive that object, so they can carry to later menus how the player left.
 */
#include "game/MainMenumanager.h"

#include "ads/AdController.h"
#include "game/AudioManager.h"
#include "game/MenuManager.h"
#include "platform/input/Cursor.h"
#include "shared/GameConstants.h"

namespace kiko {

void MainMenumanager::Describe(TypeInfo<MainMenumanager>& t) {
    t.Field("PlanyAniamtion", &MainMenumanager::PlanyAniamtion);
    t.Field("Player", &MainMenumanager::Player);
    t.Field("RateButton", &MainMenumanager::RateButton);
    t.Method("PlayClicked", &MainMenumanager::PlayClicked);
    t.Method("StoryTellerListener", &MainMenumanager::StoryTellerListener);
    t.Method("StoreButtonClicked", &MainMenumanager::StoreButtonClicked);
    t.Method("CharacterCustomizationButtonClicked", &MainMenumanager::CharacterCustomizationButtonClicked);
    t.Method("Settings", &MainMenumanager::Settings);
    t.Method("RateUsClicked", &MainMenumanager::RateUsClicked);
    t.Method("LevelSelectionClicked", &MainMenumanager::LevelSelectionClicked);
    t.Method("SwitchScene", &MainMenumanager::SwitchScene);
}

void MainMenumanager::Open(const std::string& menu) { MenuManager::Instance->InstantiateMenu(menu); }

void MainMenumanager::Awake() {
    // The first level's tutorial is marked done when it is completed there, not here: a new
    // player who goes to play from this menu still gets it.
    Cursor::lockState = CursorLockMode::None;
    Cursor::visible = true;
    AudioManager& audio = *AudioManager::Instance;
    // The music is started only when nothing plays or another clip does, so coming back from a
    // submenu does not restart the menu track.
    if (!audio.main->IsPlaying() || !(audio.main->clip == audio.Menus)) audio.PlayBGMusic();
    // The header is an object of its own that can outlast this menu. It is looked up by the name
    // of its instantiated copy, so that a second one is not stacked on it.
    if (!GameObject::Find("Header(Clone)")) Open(MenuManager::Instance->Header);
    // ChangeState takes no argument, so the state has to be set before the call.
    AdConstants::currentState =
        AdConstants::isfirstTime ? AdConstants::States::OnBecomeActive : AdConstants::States::OnMainMenu;
    AdController::instance->ChangeState();
}

void MainMenumanager::Start() {
    RateButton->SetActive(AdConstants::shouldDisplayRateMenu());
    // Only a stored value of exactly 2 brings up the prompt unasked; for other values the player
    // has the button, when it is shown.
    if (GameConstants::GetRated() == 2) {
        GameConstants::SetRated();
        AdController::instance->PromptRateMenu(false);
        // The rate dialog brings the main menu back when it closes.
        if (AdConstants::shouldDisplayRateMenu()) Destroy(gameObject());
    }
    // Clears what an earlier PlayClicked left set, so that customization opened from its own
    // button starts with the flag false.
    ShowNextButton = false;
}

// Play leads to character customization first, not straight into a level.
void MainMenumanager::PlayClicked() {
    PlanyAniamtion->SetActive(false);
    Player->SetBool("Play", true);
    Destroy(gameObject());
    // Set before the customization menu is instantiated, so that it is already true when that menu
    // comes up. CharacterCustomizationButtonClicked opens the same menu without setting it.
    ShowNextButton = true;
    AdConstants::currentState = AdConstants::States::OnMainMenu;
    AdController::instance->ChangeState();
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    Open(MenuManager::Instance->CharacterCustomization);
}

void MainMenumanager::StoryTellerListener() {
    Destroy(gameObject());
    // The header is separate from this menu and has to be removed on its own; Awake creates it
    // again when the main menu next opens.
    if (GameObject* header = GameObject::Find("Header(Clone)")) Destroy(header);
    FromMainMenu = true;
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    Open(MenuManager::Instance->StoryTeller);
}

void MainMenumanager::StoreButtonClicked() {
    Destroy(gameObject());
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    Open(MenuManager::Instance->Store);
}

void MainMenumanager::CharacterCustomizationButtonClicked() {
    Destroy(gameObject());
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    Open(MenuManager::Instance->CharacterCustomization);
}

// No Destroy here: the main menu stays, so its Awake and Start do not run again on account of
// Settings.
void MainMenumanager::Settings() {
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    Open(MenuManager::Instance->Settings);
}

void MainMenumanager::RateUsClicked() {
    AdController::instance->PromptRateMenu(false);
    Destroy(gameObject());
}

void MainMenumanager::LevelSelectionClicked() {
    Destroy(gameObject());
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    Open(MenuManager::Instance->LevelSelection);
}

void MainMenumanager::SwitchScene() {
    // Puts back the animator flag that PlayClicked set.
    Player->SetBool("Play", false);
    Destroy(gameObject());
    PlayFurthestLevel();
}

// Makes the furthest unlocked level the stored one, replacing a level picked earlier: with a
// furthest index of 4, the fifth level is played. The scene loaded is the one after the active
// scene, so this relies on the menu scene coming directly before the gameplay scene.
void MainMenumanager::PlayFurthestLevel() {
    GameConstants::SetLevels(GameConstants::GetMaxLevelPlayed());
    Open(MenuManager::Instance->Loading);
    GameConstants::SetLevels(GameConstants::GetMaxLevelPlayed());
    SceneManager::LoadScene(SceneManager::ActiveSceneIndex() + 1);
}

KIKO_COMPONENT(MainMenumanager);

}  // namespace kiko
