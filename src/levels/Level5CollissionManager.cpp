/*
 * Moves the fish level from objective to objective as the heroine arrives at its destinations.
 * Reached chooses by the shared Level5 state and not by which trigger fired, so the right order
 * also depends on which destinations are active. The arrivals are handled within the call, except
 * the catch, which PickFish spreads over two seconds. The step from FeedFishes to HuntFishes is
 * not made here: it comes from GamePlayManager::fishFoodThrown when the food lands.
 */
#include "levels/Level5CollissionManager.h"

#include "game/AudioManager.h"
#include "game/GamePlayManager.h"
#include "game/PlayerManager.h"
#include "levels/Level5.h"

namespace kiko {

using States = Level5::States;

void Level5CollissionManager::Describe(TypeInfo<Level5CollissionManager>& t) {
    t.Method("StartDropFish", &Level5CollissionManager::StartDropFish);
    t.Method("Levelcomplete", &Level5CollissionManager::Levelcomplete);
}

void Level5CollissionManager::Reached() {
    Level5& level = *Level5::Instance;
    GamePlayManager& game = *GamePlayManager::Instance;
    AudioManager& audio = *AudioManager::Instance;
    switch (level.CurrentState) {
        case States::FindFood:
            levels::PlayerAnimator().SetBool("Joy", true);
            PlayerManager::Instance->Level5FishFood->SetActive(true);
            // The state changes before the lake destination appears, so an arrival there already
            // finds FeedFishes.
            level.CurrentState = States::FeedFishes;
            level.FishFood->SetActive(false);
            level.FeedFish->SetActive(true);
            levels::ShowObjective("GO TO LAKE.");
            break;
        case States::FeedFishes: {
            // With joystick and jump hidden, the throw button takes over. The state stays
            // FeedFishes until the food has landed.
            levels::SetActive({game.JoyStick, game.Jump}, false);
            game.ThowFishFood->SetActive(true);
            levels::ShowObjective("PRESS THE BUTTON TO THROW FOOD.");
            Transform& heroine = levels::RequirePlayer().transform;
            const Vector3 own = heroine.EulerAngles();
            // Only the yaw is taken from the lake spot. With her angles at (0, 30, 0) and the
            // spot's yaw at 200, she ends at (0, 200, 0).
            heroine.SetEulerAngles({own.x, level.FeedFish->transform.EulerAngles().y, own.z});
            // She faces the water now, and so does the view: the throw and the splash are seen.
            levels::CameraBehindPlayer();
            break;
        }
        case States::HuntFishes:
            game.Hud->SetActive(false);
            audio.PlaySound(audio.CollecionSound);
            levels::PlayerAnimator().SetBool("Pick", true);
            StartRoutine(PickFish());
            break;
        case States::ReachHome:
            audio.PlaySound(audio.CollecionSound);
            levels::PlayerAnimator().SetBool("Pick", true);
            game.Hud->SetActive(false);
            // The ending is called in the same step, without waiting for the pick-up movement as
            // PickFish does.
            Levelcomplete();
            break;
        case States::FeedThePet: break;
    }
}

Routine Level5CollissionManager::PickFish() {
    co_await WaitForSeconds(1);
    Level5& level = *Level5::Instance;
    PlayerManager::Instance->Fish->SetActive(true);
    // The lake's fish and the floating food go in the same step in which the fish appears in her
    // hand, so the catch is not seen in both places.
    levels::SetActive({level.Fishes, level.ThrowFishFood}, false);
    co_await WaitForSeconds(1);
    Animator& heroine = levels::PlayerAnimator();
    heroine.SetBool("Pick", false);
    heroine.SetBool("Joy", true);
    // Set before the home destination is activated: an arrival there while the state was still
    // HuntFishes would start the catch again.
    level.CurrentState = States::ReachHome;
    level.FeedFish->SetActive(false);
    level.ReachHome->SetActive(true);
    levels::ShowObjective("LETS GO HOME AND FEED THE DOG.");
    // Last: this routine runs on the fishing spot, and hiding it ends the routine.
    level.FisheHuntingPostion->SetActive(false);
}

Routine Level5CollissionManager::DropFish() {
    co_await WaitForSeconds(1);
    Level5& level = *Level5::Instance;
    PlayerManager::Instance->Fish->SetActive(false);
    level.FishToEat->SetActive(true);
    // Raised only after the fish is on the ground, because Level5DogController polls this flag
    // every frame and then walks to FishToEat.
    level.EatNow = true;
    levels::PlayerAnimator().SetBool("Pick", false);
}

void Level5CollissionManager::Levelcomplete() { levels::EndLevel(Level5::Instance->LevelEndCutscne); }

KIKO_COMPONENT(Level5CollissionManager);

}  // namespace kiko
