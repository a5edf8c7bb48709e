/*
 * Hands over from the opening cutscene to play. DoStuff opens the overlay and activates the
 * object, OnEnable consults the current level's record about the ad and the start of play, and the
 * TurnOnOff routine swaps the scene's objects and then removes the overlay.
 */
#include "story/TimelineCompleted.h"

#include "ads/AdConstants.h"
#include "ads/AdController.h"
#include "game/GamePlayManager.h"
#include "game/MenuManager.h"
#include "platform/engine/Engine.h"
#include "shared/GameConstants.h"
#include "shared/LevelCatalogue.h"

namespace kiko {

void TimelineCompleted::Describe(TypeInfo<TimelineCompleted>& t) {
    t.Field("TurnedOn", &TimelineCompleted::TurnedOn);
    t.Field("TurnedOff", &TimelineCompleted::TurnedOff);
    t.Method("DoStuff", &TimelineCompleted::DoStuff);
}

void TimelineCompleted::DoStuff() {
    MenuManager::Instance->InstantiateMenu(MenuManager::Instance->Loading);
    gameObject().SetActive(true);
}

void TimelineCompleted::OnEnable() {
    // Null for an index outside the catalogue; both tests below then take the usual course, asking
    // for the ad and starting play.
    const LevelRecord* record = LevelCatalogue::At(GameConstants::GetLevel());
    // The ads never stop the game: without an ad controller play starts all the same.
    if ((!record || record->adAtOpeningEnd) && AdController::instance) {
        // ChangeState takes no argument, so the new state is stored before the call.
        AdConstants::currentState = AdConstants::States::OnPlaying;
        AdController::instance->ChangeState();
    }
    // Levels whose scripts start play themselves, or that need no free walking, spawn nobody.
    if (!record || !record->startsPlayItself) {
        GamePlayManager::Instance->Hud->SetActive(true);
        GamePlayManager::Instance->StartGamePlay();
    }
    StartRoutine(TurnOnOff());
}

// An object in both lists is shown for 0.125 s and ends up off, as the second loop runs last.
Routine TimelineCompleted::TurnOnOff() {
    for (const Ref<GameObject>& object : TurnedOn)
        if (object) object->SetActive(true);
    co_await WaitForSeconds(0.125);
    for (const Ref<GameObject>& object : TurnedOff)
        if (object) object->SetActive(false);
    if (GameObject* loading = GameObject::FindWithTag("Loading")) Destroy(loading);
}

KIKO_COMPONENT(TimelineCompleted);

}  // namespace kiko
