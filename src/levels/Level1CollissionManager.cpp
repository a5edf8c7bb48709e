/*
 * Handles both trigger spots of the first level with one OnTriggerEnter: the stored tutorial flag
 * and the current tutorial step decide whether an entry advances the tutorial from Joystick to
 * Jump or ends the level.
 */
#include "levels/Level1CollissionManager.h"

#include "levels/LevelSteps.h"
#include "shared/GameConstants.h"
#include "story/TutorialManager.h"

namespace kiko {
namespace {

void Check(const Level1CollissionManager& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"Instance", static_cast<bool>(level.Instance)},
                          });
}

}  // namespace

void Level1CollissionManager::Describe(TypeInfo<Level1CollissionManager>& t) {
    t.Field("Instance", &Level1CollissionManager::Instance);
    t.Validate(&Check);
}

void Level1CollissionManager::OnTriggerEnter(Collider& other) {
    const Transform* parent = transform().Parent();
    // A trigger with a parent hides the parent, itself included; one at the root hides just its
    // own object.
    const Ref<GameObject> destination = parent ? &parent->Owner() : &gameObject();
    if (GameConstants::IsTutorial() == 0 &&
        TutorialManager::CurrentState == TutorialManager::TutorialStates::Joystick) {
        levels::StopBeacon(gameObject());
        if (!levels::IsPlayer(other)) return;
        destination->SetActive(false);
        TutorialManager::CurrentState = TutorialManager::TutorialStates::Jump;
        return;
    }
    if (!levels::IsPlayer(other)) return;
    // Read before EndLevel, so that completion is stored only if it was not already stored on
    // arrival.
    const bool completedBefore = GameConstants::IsTutorial() != 0;
    destination->SetActive(false);
    levels::EndLevel(Instance->LevelEndCutscene);
    if (!completedBefore) GameConstants::TutorialCompleted();
}

KIKO_COMPONENT(Level1CollissionManager);

}  // namespace kiko
