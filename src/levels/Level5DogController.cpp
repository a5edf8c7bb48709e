/*
 * Sends the dog to its target and starts what follows when it gets there. Update picks the
 * behaviour by which level instance is live, testing Level5 first. Both walks renew the
 * destination each frame while the dog is too far away, and use the animator's "Walk" flag as the
 * memory of having walked, so an arrival is handled once. In the fish level the arrival leads to
 * Celebrate; in the bridge level it ends the level.
 */
#include "levels/Level5DogController.h"

#include "game/AudioManager.h"
#include "levels/Level5.h"
#include "levels/Level7.h"
#include "levels/LevelSteps.h"

namespace kiko {
namespace {

constexpr float kNear = 2;  // metres from its target at which it stops

}  // namespace

void Level5DogController::Describe(TypeInfo<Level5DogController>& /*t*/) {}

void Level5DogController::Awake() {
    AI = gameObject().GetComponent<NavMeshAgent>();
    m_anim = gameObject().GetComponent<Animator>();
    // Update uses both without testing them, so a dog lacking either one stops here with its
    // object's name in the message.
    if (!AI || !m_anim)
        throw MissingReference(gameObject().Name() + " has no NavMeshAgent or Animator for its Level5DogController");
}

void Level5DogController::Update() {
    if (Level5::Instance) GoToFish();
    else if (Level7::Instance && Level7::Instance->GotoPlayer) GoToHeroine();
}

void Level5DogController::GoToFish() {
    Level5& level = *Level5::Instance;
    if (!level.EatNow) return;
    Animator* anim = m_anim.Get();
    const Vector3 fish = level.FishToEat->transform.Position();
    // The distance is measured in all three axes. At 2.5 m the dog keeps walking; at exactly 2 m
    // it has arrived.
    if (glm::length(fish - transform().Position()) > kNear) {
        AI->SetDestination(fish);
        anim->SetBool("Walk", true);
    } else if (anim->GetBool("Walk")) {
        // "Walk" off with the agent: the celebration starts once.
        AI->SetEnabled(false);
        anim->SetBool("Walk", false);
        anim->SetBool("eat", true);
        AudioManager::Instance->PlaySound(AudioManager::Instance->DogBark);
        StartRoutine(Celebrate());
    }
}

void Level5DogController::GoToHeroine() {
    Level7& level = *Level7::Instance;
    Animator* anim = m_anim.Get();
    const Vector3 heroine = levels::RequirePlayer().transform.Position();
    if (glm::length(heroine - transform().Position()) > kNear) {
        // Once MeetPet is set, a heroine farther away than kNear no longer makes the dog follow.
        if (level.CurrentState != Level7::states::CrossBridge) return;
        AI->SetDestination(heroine);
        anim->SetBool("Walk", true);
    } else if (anim->GetBool("Walk")) {
        AI->SetEnabled(false);
        anim->SetBool("Walk", false);
        // Set before the ending: outside CrossBridge the bridge triggers ignore the heroine, so no
        // hit or checkpoint can count during the cutscene.
        level.CurrentState = Level7::states::MeetPet;
        level.LevelCompleted();
    }
}

Routine Level5DogController::Celebrate() {
    co_await WaitForSeconds(1);
    // The level may have gone during the second of waiting, so Instance is tested again.
    if (Level5::Instance) Level5::Instance->FishToEat->SetActive(false);
    Animator& heroine = levels::PlayerAnimator();
    // If she is already celebrating, the music is not started a second time.
    if (heroine.GetBool("Celebrate")) co_return;
    AudioManager::Instance->PlaySound(AudioManager::Instance->Dance);
    levels::LockCamera(false);
    heroine.SetBool("Celebrate", true);
}

KIKO_COMPONENT(Level5DogController);

}  // namespace kiko
