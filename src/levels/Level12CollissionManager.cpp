/*
 * Drives the field level from one destination to the next. Reached acts on the level's current
 * state, moves it on, then starts TurnOnObjects on the level, which waits and finishes the step by
 * looking at the state again. The routine therefore sees the state that Reached has just set, not
 * the one in which the heroine arrived. Both halves have to change together when a step is added.
 */
#include "levels/Level12CollissionManager.h"

#include "game/GamePlayManager.h"
#include "game/MenuManager.h"
#include "game/PlayerManager.h"
#include "levels/Level12.h"
#include "platform/anim/Animator.h"

namespace kiko {
namespace {

using State = Level12::State;

/// Turns the heroine about the vertical to face `target`.
void TurnTowards(GameObject& heroine, const GameObject& target) {
    // The target's height is replaced by the heroine's own so that she turns without tilting: a
    // target at height 3 seen from height 1 is looked at as if it stood at height 1.
    Vector3 point = target.transform.Position();
    point.y = heroine.transform.Position().y;
    heroine.transform.LookAt(point);
}

/// The heroine, her follow camera and the HUD in or out of the scene together.
void ShowWalking(bool shown) {
    GamePlayManager& game = *GamePlayManager::Instance;
    levels::SetActive({&levels::RequirePlayer(), game.TPSCam, game.Hud}, shown);
}

}  // namespace

void Level12CollissionManager::Describe(TypeInfo<Level12CollissionManager>& t) { t.Field("Seeds", &Level12CollissionManager::Seeds); }

void Level12CollissionManager::Reached() {
    MenuManager::Instance->HideMarker(gameObject());
    Level12& level = *Level12::Instance;
    GameObject& heroine = levels::RequirePlayer();
    GamePlayManager& game = *GamePlayManager::Instance;
    // The trigger's own volume: an arrival acts once.
    Collider& collider = *gameObject().GetComponent<Collider>();
    switch (level.CurrentState) {
        case State::GatherSeeds:
            collider.SetEnabled(false);
            Seeds->SetActive(false);
            heroine.GetComponent<Animator>()->Play("Joy");
            PlayerManager::Instance->SeedsBox->SetActive(true);
            // Set before the routine starts, as TurnOnObjects picks its case from it: after the 2
            // s it runs GoToField, which removes the seeds point and shows the field destination.
            level.CurrentState = State::GoToField;
            levels::ShowObjective("GO TO THE FIELD");
            // The heroine and her camera stay in the scene during this wait, so the "Joy"
            // animation can be seen.
            level.StartRoutine(TurnOnObjects(level.FieldDestination, 2));
            break;
        case State::GoToField:
            collider.SetEnabled(false);
            game.Hud->SetActive(false);
            PlayerManager::Instance->SeedsBox->SetActive(false);
            level.CurrentState = State::CleanField;
            levels::SetActive({&heroine, game.TPSCam}, false);
            level.DirtyField->SetActive(true);
            // The 25 s are how long the dirty-field scene stays up before the routine starts to
            // end it.
            level.StartRoutine(TurnOnObjects(level.CleanFieldDestionation, 25));
            break;
        case State::CleanField:
            collider.SetEnabled(false);
            game.Hud->SetActive(false);
            level.CurrentState = State::PloughSeed;
            levels::ShowObjective("PLOUGH SEEDS.");
            levels::SetActive({&heroine, game.TPSCam}, false);
            level.Pumpkins->SetActive(false);
            level.CleanField->SetActive(true);
            level.AnimeBoy->SetActive(false);
            // The cleaning scene gets 19 s; the companion, hidden above, returns when the routine
            // ends it.
            level.StartRoutine(TurnOnObjects(level.PloughSeeds, 19));
            break;
        // The last step starts no routine, so nothing here brings the heroine, camera or HUD back.
        case State::PloughSeed:
            levels::AdBreak();
            levels::SetActive({game.Hud, &heroine, game.TPSCam}, false);
            level.PloughField->SetActive(true);
            level.AnimeBoy->SetActive(false);
            break;
    }
}

Routine Level12CollissionManager::TurnOnObjects(Ref<GameObject> Obj, float time) {
    co_await WaitForSeconds(time);
    Level12& level = *Level12::Instance;
    switch (level.CurrentState) {
        case State::GoToField:
            levels::AdBreak();
            // Removed only now, after the wait, because this point's own trigger started the step.
            Destroy(level.SeedsCollectionPoint.Require());
            level.DirtyField->SetActive(false);
            break;
        case State::CleanField:
            levels::AdBreak();
            // Just longer than the ad break, whose pause of game time this wait runs through.
            co_await WaitForSecondsRealtime(2.25);
            levels::ShowObjective("CLEAN THE FIELD");
            // She is turned while still hidden, so she reappears already facing the next
            // destination.
            TurnTowards(levels::RequirePlayer(), *Obj);
            level.DirtyField->SetActive(false);
            Destroy(level.FieldDestination.Require());
            break;
        case State::PloughSeed:
            Destroy(level.CleanFieldDestionation.Require());
            TurnTowards(levels::RequirePlayer(), *Obj);
            level.CleanField->SetActive(false);
            level.AnimeBoy->SetActive(true);
            break;
        case State::GatherSeeds: break;
    }
    // Comes after the switch so that the finished scene is off before the walking view returns.
    ShowWalking(true);
    Obj->SetActive(true);
}

KIKO_COMPONENT(Level12CollissionManager);

}  // namespace kiko
