/*
 * Shows the stored level's objective when the panel wakes, then reads the level again on the
 * button press and hands it to the gameplay manager.
 */
#include "game/ObjectiveManager.h"

#include "game/AudioManager.h"
#include "game/GamePlayManager.h"
#include "platform/engine/Engine.h"
#include "shared/GameConstants.h"
#include "shared/LevelCatalogue.h"

namespace kiko {

void ObjectiveManager::Awake() {
    LevelObjective = LevelCatalogue::Objectives();
    // at() throws when the stored level has no objective, a negative one included.
    Obective->text = LevelObjective.at(static_cast<std::size_t>(GameConstants::GetLevel()));
}

void ObjectiveManager::LetsStart() {
    // A second press before the removal would instantiate the level again.
    ObjectiveButton->interactable = false;
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    StartRoutine(GamePlayManager::Instance->InstantiateLevel(GameConstants::GetLevel()));
    Destroy(&gameObject(), 0.25);
}

KIKO_COMPONENT(ObjectiveManager);

}  // namespace kiko
