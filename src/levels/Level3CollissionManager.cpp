/*
 * Carries the locked-door level from one objective to the next, with Reached picking the step from
 * Level3's CurrentState. The first arrival runs StandAtTheDoor and the OpenDoor routine, which
 * moves the state to FindKey. The key's spot then hands over to the dig panel, whose PickKey sets
 * ReachHome. The last arrival opens the door through DoorOpened and EndLevel.
 */
#include "levels/Level3CollissionManager.h"

#include "game/AudioManager.h"
#include "game/GamePlayManager.h"
#include "game/MenuManager.h"
#include "game/PlayerManager.h"
#include "levels/Level3.h"
#include "platform/anim/Animator.h"

namespace kiko {
namespace {

Animator& HeroineAnimator() {
    auto* animator = levels::RequirePlayer().GetComponent<Animator>();
    if (!animator) throw MissingReference("the heroine has no Animator");
    return *animator;
}

void SwitchOff(Behaviour& trigger) {
    // A trigger without a collider is left as it is rather than treated as an error.
    if (auto* collider = trigger.gameObject().GetComponent<Collider>()) collider->SetEnabled(false);
}

/// The scene door's blocking collider or its opening animation.
template <class T>
T& DoorPart() {
    auto* part = GamePlayManager::Instance->Door->GetComponent<T>();
    if (!part) throw MissingReference("the scene's Door lacks a part the door level opens it by");
    return *part;
}

}  // namespace

void Level3CollissionManager::Describe(TypeInfo<Level3CollissionManager>& t) {
    t.Method("DoorOpened", &Level3CollissionManager::DoorOpened);
}

void Level3CollissionManager::Reached() {
    Level3& level = *Level3::Instance;
    GamePlayManager& game = *GamePlayManager::Instance;
    switch (level.CurrentState) {
        case Level3::Level3States::FindHome:
            levels::AdBreak();
            StandAtTheDoor(0.5f);
            StartRoutine(OpenDoor());
            break;
        case Level3::Level3States::FindKey:
            PlayerManager::Instance->Level3Sickle->SetActive(true);
            game.Hud->SetActive(false);
            SwitchOff(*this);
            // CurrentState stays at FindKey here, because the panel's AtStage needs that value for
            // its marker to move.
            game.PluckFruitController->SetActive(true);
            break;
        case Level3::Level3States::ReachHome:
            StandAtTheDoor(1);
            // The blocking collider goes at once, while the door's animation starts 3.5 s later in
            // DoorOpened.
            DoorPart<BoxCollider>().SetEnabled(false);
            Invoke("DoorOpened", 3.5);
            break;
        case Level3::Level3States::DigItOut:
            break;
    }
}

void Level3CollissionManager::StandAtTheDoor(float variant) {
    // The trigger is off before she is moved, so placing her at the door cannot set it off again.
    SwitchOff(*this);
    const Transform& spot = *Level3::Instance->DoorOpneninPosiiton;
    Transform& her = levels::RequirePlayer().transform;
    her.SetPosition(spot.Position());
    her.SetRotation(spot.Rotation());
    Animator& animator = HeroineAnimator();
    animator.SetFloat("PerfactHit", variant);
    animator.SetBool("OpenDoor", true);
    GamePlayManager::Instance->Hud->SetActive(false);
    levels::LockCamera(true);
}

Routine Level3CollissionManager::OpenDoor() {
    co_await WaitForSeconds(1);
    AudioManager::Instance->PlaySound(AudioManager::Instance->DoorKnock);
    co_await WaitForSeconds(1.5);
    // The pose is ended before the state test, so she does not stay in it when the objective has
    // already moved on and the routine stops there.
    HeroineAnimator().SetBool("OpenDoor", false);
    Level3& level = *Level3::Instance;
    if (level.CurrentState != Level3::Level3States::FindHome) co_return;
    levels::ShowObjective("IT IS LOCKED. DIG OUT THE KEY NOW.");
    // Undoes the lock and the hidden HUD from StandAtTheDoor, about 2.5 s after the arrival, so
    // that she can walk to the key.
    levels::LockCamera(false);
    level.CurrentState = Level3::Level3States::FindKey;
    levels::SetActive({level.Key, GamePlayManager::Instance->Hud}, true);
    MenuManager::Instance->HideMarker(gameObject());
}

void Level3CollissionManager::DoorOpened() {
    GamePlayManager& game = *GamePlayManager::Instance;
    // The door's Animator is switched on just now, which is what starts the opening.
    DoorPart<Animator>().SetEnabled(true);
    levels::LockCamera(false);
    HeroineAnimator().SetBool("OpenDoor", false);
    game.Hud->SetActive(false);
    StartRoutine(EndLevel());
}

Routine Level3CollissionManager::EndLevel() {
    co_await WaitForSeconds(1);
    levels::EndLevel(Level3::Instance->LevelEndCutScene);
}

KIKO_COMPONENT(Level3CollissionManager);

}  // namespace kiko
