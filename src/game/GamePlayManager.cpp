/*
 * Sets up a level in the gameplay scene and drives its HUD, objective panel and life icons. Awake
 * collects a start point for each catalogue record and starts the routine that loads the level's
 * object; StartGamePlay is a separate step that enables the player at the matching point, or the
 * fight HUD on a fight level. The level number from GameConstants indexes the start points and
 * MenuManager's level names alike, so both lists must keep the same order.
 */
#include "game/GamePlayManager.h"

#include "analytics/QuonAnalysisManager.h"
#include "game/AudioManager.h"
#include "game/MenuManager.h"
#include "game/PlayerManager.h"
#include "platform/engine/Engine.h"
#include "shared/GameConstants.h"
#include "shared/LevelCatalogue.h"

#include <algorithm>

namespace kiko {

void GamePlayManager::Describe(TypeInfo<GamePlayManager>& t) {
    t.Field("GameController", &GamePlayManager::GameController);
    t.Field("Hud", &GamePlayManager::Hud);
    t.Field("KickBoxingHud", &GamePlayManager::KickBoxingHud);
    t.Field("JoyStick", &GamePlayManager::JoyStick);
    t.Field("JoyStickTutorial", &GamePlayManager::JoyStickTutorial);
    t.Field("Jump", &GamePlayManager::Jump);
    t.Field("JumpTutorial", &GamePlayManager::JumpTutorial);
    t.Field("Map", &GamePlayManager::Map);
    t.Field("LivesWedgit", &GamePlayManager::LivesWedgit);
    t.Field("Lives", &GamePlayManager::Lives);
    t.Field("MapTutorial", &GamePlayManager::MapTutorial);
    t.Field("MapIdicator", &GamePlayManager::MapIdicator);
    t.Field("PluckFruitController", &GamePlayManager::PluckFruitController);
    t.Field("TPSCam", &GamePlayManager::TPSCam);
    t.Field("TPSCam2", &GamePlayManager::TPSCam2);
    t.Field("TPSCam3", &GamePlayManager::TPSCam3);
    t.Field("TPSCam4", &GamePlayManager::TPSCam4);
    t.Field("Brain", &GamePlayManager::Brain);
    t.Field("Door", &GamePlayManager::Door);
    t.Field("TouchToRun", &GamePlayManager::TouchToRun);
    t.Field("RunButton", &GamePlayManager::RunButton);
    t.Field("SprintButton", &GamePlayManager::SprintButton);
    t.Field("KickBoxingPause", &GamePlayManager::KickBoxingPause);
    t.Field("PauseButton", &GamePlayManager::PauseButton);
    t.Field("ThowFishFood", &GamePlayManager::ThowFishFood);
    t.Method("StartGamePlay", &GamePlayManager::StartGamePlay);
    t.Method("PauseButtonClicked", &GamePlayManager::PauseButtonClicked);
    t.Method("throwButtonClicked", &GamePlayManager::throwButtonClicked);
    t.Method("UpdateLives", &GamePlayManager::UpdateLives);
}

void GamePlayManager::Awake() {
    AudioManager::Instance->PlayBGMusic();
    Instance = this;
    // The start points are objects of this scene, named by the level catalogue (which the data
    // check has held against the start points' template).
    LevelStartPoints.clear();
    for (const LevelRecord& record : LevelCatalogue::Current().levels) {
        GameObject* point =
            GameObject::Find(std::string(LevelCatalogue::kStartPoints) + "/" + record.startPoint);
        if (!point) Log::Error("No start point " + record.startPoint + " in the gameplay scene");
        // A missing point is still added, as null, so that later levels keep their index: without
        // an entry for level 2, level 3 would get the point of level 4.
        LevelStartPoints.push_back({point ? &point->transform : nullptr});
    }
    StartRoutine(InstantiateLevel(GameConstants::GetLevel()));
}

Routine GamePlayManager::InstantiateLevel(int Number) {
    co_await WaitForSeconds(0);
    Log::Info("Instantiated Level number : " + std::to_string(GameConstants::GetLevel()));
    // Cleared before the level object is created, so that a win from the previous level does not
    // carry over into this one.
    GameConstants::LevelWin = false;
    QuonAnalysisManager::Instance->SendLevelAnalytics(LevelState::started);
    // `at` throws if the number has no entry in `Levels`.
    const std::string& name = MenuManager::Instance->Levels.at(static_cast<std::size_t>(Number));
    Instantiate(Resources::Load("Levels/" + name));
}

void GamePlayManager::StartGamePlay() {
    const int level = GameConstants::GetLevel();
    EnableController(LevelStartPoints.at(static_cast<std::size_t>(level)).SpawnPoint);
    // The camera swap follows EnableController and applies just to levels whose record asks for
    // the run camera; a level without a record keeps the cameras as they are.
    if (const LevelRecord* record = LevelCatalogue::At(level); record && record->runCamera) {
        TPSCam2->SetActive(false);
        TPSCam3->SetActive(true);
    }
}

void GamePlayManager::EnableController(const Ref<Transform>& t) {
    const int level = GameConstants::GetLevel();
    const bool fight = LevelCatalogue::IsFight(level);
    if (!fight) {
        // The start point is assigned before the controller is activated, so code that runs on
        // activation already finds this level's point.
        GameController->spawnPoint = t;
        GameController->gameObject().SetActive(true);
        TPSCam->SetActive(true);
    } else {
        KickBoxingHud->SetActive(true);
        Hud->SetActive(false);
        // Dereferencing without a check relies on IsFight being true only for levels that have a
        // record.
        ShowFighters(*LevelCatalogue::At(level));
    }
    // Level 0 leaves the HUD as it is, and a fight has just hidden it above.
    if (level != 0 && !fight) Hud->SetActive(true);
}

void GamePlayManager::ShowFighters(const LevelRecord& record) {
    // The hook is optional; without it the fight HUD appears as it was laid out.
    if (showFighters) showFighters(*KickBoxingHud, record);
}

GameObject& GamePlayManager::PlayHud() const {
    return *(LevelCatalogue::IsFight(GameConstants::GetLevel()) ? KickBoxingHud : Hud);
}

void GamePlayManager::ShowObjective(const std::string& text) {
    // The text is kept so that ShowCurrentObjective can open the panel again later.
    CurrentObjective = text;
    // A panel still open is closed first, so that its typewriter starts again on the new text
    // instead of typing the rest of the old one after it.
    MapTutorial->SetActive(false);
    MapIdicator->text = text;
    MapTutorial->SetActive(true);
}

void GamePlayManager::ShowCurrentObjective() {
    // Before the first objective there is nothing to show. The call passes CurrentObjective by
    // reference and ShowObjective assigns it to itself, which std::string allows without losing
    // the text.
    if (!CurrentObjective.empty()) ShowObjective(CurrentObjective);
}

void GamePlayManager::PauseButtonClicked() {
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    MapTutorial->SetActive(false);
    // PlayHud picks the HUD by level, so pausing a fight hides the fight HUD and not the ordinary
    // one.
    PlayHud().SetActive(false);
    MenuManager::Instance->InstantiateMenu(MenuManager::Instance->PauseMenu);
}

void GamePlayManager::throwButtonClicked() {
    // The hook is called twice for one throw: with false at the click, and with true from Throw a
    // second later, along with the splash.
    if (fishFoodThrown) fishFoodThrown(false);
    StartRoutine(Throw());
}

Routine GamePlayManager::Throw() {
    co_await WaitForSeconds(1);
    AudioManager::Instance->PlaySound(AudioManager::Instance->WaterSplash);
    if (fishFoodThrown) fishFoodThrown(true);
    PlayerManager::Instance->Level5FishFood->SetActive(false);
    ThowFishFood->SetActive(false);
    // The joystick and the jump button come back once the throw button is hidden.
    for (const Ref<GameObject>& control : {JoyStick, Jump}) control->SetActive(true);
}

void GamePlayManager::UpdateLives(int lives) {
    // Icons are all switched off first, so a lower count leaves the rest dark. With three icons, 2
    // lives light the first two; the clamp makes 5 light three and -1 none.
    for (const Ref<GameObject>& icon : Lives) icon->SetActive(false);
    lives = std::clamp(lives, 0, static_cast<int>(Lives.size()));
    for (int i = 0; i < lives; ++i) Lives[static_cast<std::size_t>(i)]->SetActive(true);
}

KIKO_COMPONENT(GamePlayManager);

}  // namespace kiko
