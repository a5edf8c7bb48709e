/*
 * Runs the bridge level: its controls, the hurdle pauses, the lives and the ending. A hit calls
 * StopAllHurdles, which schedules StartAllHurdles, and the lives left at that later moment decide
 * between going on and the save-me menu. Level7CollissionManager takes lives away, the rewarded-ad
 * functions at the end give one back, and the dog sets the final state before it calls
 * LevelCompleted.
 */
#include "levels/Level7.h"

#include "game/GamePlayManager.h"
#include "game/MenuManager.h"
#include "game/PluginCallBackTest.h"
#include "game/SaveMeMenuManager.h"
#include "levels/LevelSteps.h"
#include "platform/input/Input.h"
#include "shared/GameConstants.h"

namespace kiko {
namespace {

// The two hurdle lists must hold at least one entry; the entries themselves are not examined here.
void Check(const Level7& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"Level7End", static_cast<bool>(level.Level7End)},
                              {"DOGO", static_cast<bool>(level.DOGO)},
                              {"Hurldes", !level.Hurldes.empty()},
                              {"HurdlesColliders", !level.HurdlesColliders.empty()},
                          });
}

}  // namespace

void Level7::Describe(TypeInfo<Level7>& t) {
    t.Field("Hurldes", &Level7::Hurldes);
    t.Field("HurdlesColliders", &Level7::HurdlesColliders);
    t.Field("GotoPlayer", &Level7::GotoPlayer);
    t.Field("Level7End", &Level7::Level7End);
    t.Field("DOGO", &Level7::DOGO);
    t.Field("t", &Level7::t);
    t.Field("angle", &Level7::angle);
    t.Field("lives", &Level7::lives);
    t.Field("Saveme", &Level7::Saveme);
    t.Method("StopAllHurdles", &Level7::StopAllHurdles);
    // StopAllHurdles passes this name to Invoke as text, so the two strings must stay the same.
    t.Method("StartAllHurdles", &Level7::StartAllHurdles);
    t.Method("LevelCompleted", &Level7::LevelCompleted);
    t.Validate(&Check);
}

void Level7::Awake() {
    Instance = this;
    // Used at once, so GamePlayManager must have registered itself before this component is
    // created.
    GamePlayManager& game = *GamePlayManager::Instance;
    levels::SetActive({game.JoyStick, game.Jump, game.SprintButton, game.TouchToRun}, false);
    levels::SetActive({game.RunButton, game.LivesWedgit}, true);
    game.UpdateLives(lives);
    CurrentState = states::CrossBridge;
    levels::ShowObjective("CROSS THE BRIDGE.");
}

void Level7::Update() {
    GameObject* player = levels::CurrentPlayer();
    if (!player) return;
    Vector3 heading = player->transform.EulerAngles();
    // Only the yaw is overwritten. With angle at 90, a heroine turned to 97 is put back to 90 at
    // the next Update, while pitch and roll are kept.
    heading.y = angle;
    player->transform.SetEulerAngles(heading);
    const bool pressed = Input::touchCount() > 0 || Input::GetMouseButton(0);
    GamePlayManager::Instance->TouchToRun->SetActive(!pressed);
}

// Motion and hit volumes switch together, so a hurdle standing still on the heroine cannot cost
// another life during the pause. The lists are walked separately and may differ in length.
void Level7::SetHurdles(bool moving) {
    for (const Ref<Animator>& hurdle : Hurldes) hurdle->SetEnabled(moving);
    for (const Ref<BoxCollider>& volume : HurdlesColliders) volume->SetEnabled(moving);
}

void Level7::StopAllHurdles() {
    // A new hit makes a new save-me offer possible.
    Saveme = false;
    SetHurdles(false);
    Invoke("StartAllHurdles", t);
}

void Level7::StartAllHurdles() {
    SetHurdles(true);
    // From two lives, the first hit leaves 1 and the HUD returns. The second leaves 0, so the HUD
    // stays hidden and the menu opens.
    if (lives > 0) {
        GamePlayManager::Instance->Hud->SetActive(true);
    } else if (!Saveme) {
        // Keeps a further call from opening a second menu before the next hit clears the flag.
        Saveme = true;
        MenuManager::Instance->InstantiateMenu(MenuManager::Instance->SaveMeMenu);
    }
}

void Level7::LevelCompleted() {
    GamePlayManager& game = *GamePlayManager::Instance;
    // The dog, the heroine and both cameras go before the cutscene object is switched on, so the
    // live figures do not stand beside those of the cutscene.
    levels::SetActive({game.Hud, game.TPSCam2, game.TPSCam, &levels::RequirePlayer(), DOGO}, false);
    Level7End->SetActive(true);
}

KIKO_COMPONENT(Level7);

// The save-me offer's rewarded ad: the run goes on with one life, and a later loss of it offers
// save-me again; unwatched, the run ends as failed.
KIKO_REWARDED_FEATURE(SaveMe, {[] { return SaveMeMenuManager::_SaveMe; },
                               [] {
                                   // This flag marks an offer still waiting for its ad. Both
                                   // outcomes clear it, so one offer is settled once.
                                   SaveMeMenuManager::_SaveMe = false;
                                   for (const std::string_view name : {"LevelComplete(Clone)", "SaveMeMenu(Clone)"})
                                       if (GameObject* object = GameObject::Find(name)) Destroy(object);
                                   if (Level7* bridge = Level7::Instance.Get()) {
                                       // The life must be given before StartAllHurdles, which
                                       // brings the HUD back only when lives is above 0.
                                       bridge->lives = 1;
                                       GamePlayManager::Instance->UpdateLives(bridge->lives);
                                       bridge->StartAllHurdles();
                                   }
                               },
                               [] {
                                   // After a reward the flag is already false, so a continued run
                                   // is not failed here.
                                   if (!SaveMeMenuManager::_SaveMe) return;
                                   SaveMeMenuManager::_SaveMe = false;
                                   GameConstants::LevelWin = false;
                                   MenuManager::Instance->InstantiateMenu(MenuManager::Instance->LevelComplete);
                               }});

}  // namespace kiko
