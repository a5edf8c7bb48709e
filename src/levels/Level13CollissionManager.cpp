/*
 * Takes the heroine from the stones to the hunting point and on into the throw minigame. Reached
 * moves the level's state on and starts TurnOnObjects on the level, which chooses its case from
 * that new state after its wait. The state also stops repeats: at Starthunting an arrival does
 * nothing.
 */
#include "levels/Level13CollissionManager.h"

#include "game/GamePlayManager.h"
#include "levels/Level13.h"
#include "platform/anim/Animator.h"

namespace kiko {
namespace {

using States = Level13::States;

}  // namespace

void Level13CollissionManager::Describe(TypeInfo<Level13CollissionManager>& t) {
    t.Field("Stones", &Level13CollissionManager::Stones);
}

void Level13CollissionManager::Reached() {
    Level13& level = *Level13::Instance;
    GamePlayManager& game = *GamePlayManager::Instance;
    switch (level.CurrentState) {
        case States::PickStones:
            levels::AdBreak();
            gameObject().GetComponent<Collider>()->SetEnabled(false);
            Stones->SetActive(false);
            levels::RequirePlayer().GetComponent<Animator>()->Play("Pick");
            game.Hud->SetActive(false);
            // Has to be set before the routine resumes; still at PickStones, the routine would do
            // nothing and the hunting point would not appear.
            level.CurrentState = States::HuntBirds;
            levels::ShowObjective("LETS GO HUNT BIRDS");
            level.StartRoutine(TurnOnObjects(level.HuntingPoint, 2));
            break;
        case States::HuntBirds:
            levels::AdBreak();
            game.Hud->SetActive(false);
            // This step leaves the collider on; the new state is what makes a second arrival
            // harmless.
            level.CurrentState = States::Starthunting;
            levels::SetActive({&levels::RequirePlayer(), game.TPSCam}, false);
            level.StartRoutine(TurnOnObjects(level.throwController, 0));
            break;
        case States::Starthunting: break;
    }
}

Routine Level13CollissionManager::TurnOnObjects(Ref<GameObject> Obj, float time) {
    co_await WaitForSeconds(time);
    Level13& level = *Level13::Instance;
    switch (level.CurrentState) {
        case States::Starthunting: Obj->SetActive(true); break;
        case States::HuntBirds:
            levels::RequirePlayer().GetComponent<Animator>()->Play("Joy");
            Obj->SetActive(true);
            Destroy(level.StonePoint.Require());
            // With the first 2 s this makes 4.5 s of game time between picking the stones and the
            // HUD's return, leaving room for "Pick" and then "Joy".
            co_await WaitForSeconds(2.5);
            GamePlayManager::Instance->Hud->SetActive(true);
            break;
        case States::PickStones: break;
    }
}

KIKO_COMPONENT(Level13CollissionManager);

}  // namespace kiko
