/*
 * Runs a timed offer that ends in an ad request or a lost level. Awake claims the static instance
 * and starts the timeout, SaveMe cancels it and asks for the ad, and HideThisGameObject is what
 * the timeout calls. Update withdraws the offer if a level-complete menu appears by another route.
 */
#include "game/SaveMeMenuManager.h"

#include "ads/AdController.h"
#include "game/MenuManager.h"
#include "shared/GameConstants.h"

namespace kiko {
namespace {

constexpr double kOfferSeconds = 13;

}  // namespace

void SaveMeMenuManager::Describe(TypeInfo<SaveMeMenuManager>& t) {
    t.Field("saveButton", &SaveMeMenuManager::saveButton);
    t.Method("SaveMe", &SaveMeMenuManager::SaveMe);
    t.Method("HideThisGameObject", &SaveMeMenuManager::HideThisGameObject);
}

void SaveMeMenuManager::Awake() {
    if (SaveMeMenuManager* open = instance.Get()) {
        Log::Error(open->gameObject().ToString());
        m_duplicate = true;
        Destroy(gameObject());
        return;
    }
    instance = this;
    Invoke("HideThisGameObject", kOfferSeconds);
}

void SaveMeMenuManager::Update() {
    if (m_duplicate || !GameObject::Find("LevelComplete(Clone)")) return;
    CancelInvoke("HideThisGameObject");
    Destroy(gameObject());
}

void SaveMeMenuManager::OnDestroy() {
    // A duplicate leaves the open menu registered.
    if (instance.Get() == this) instance = {};
}

void SaveMeMenuManager::SaveMe() {
    _SaveMe = true;
    // A second press cannot ask for another ad.
    saveButton->interactable = false;
    AdConstants::currentState = AdConstants::States::OnRewarded;
    AdController::instance->ChangeState();
    CancelInvoke("HideThisGameObject");
}

void SaveMeMenuManager::HideThisGameObject() {
    CancelInvoke("HideThisGameObject");
    Destroy(gameObject());
    // Cleared before the menu is instantiated, so whatever runs during its creation already sees a
    // loss.
    GameConstants::LevelWin = false;
    MenuManager::Instance->InstantiateMenu(MenuManager::Instance->LevelComplete);
}

KIKO_COMPONENT(SaveMeMenuManager);

}  // namespace kiko
