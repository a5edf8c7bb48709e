// A step added to the player controller for the first level: she cannot be hurt while in the
// air, and if the level's object went missing while she stands on the ground, the level is
// brought back with the HUD.

#include "game/GamePlayManager.h"
#include "game/MenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/controller/ThirdPersonController.h"
#include "shared/GameConstants.h"

namespace kiko {
namespace {

void FirstLevelSafetyNet(ThirdPersonController& controller) {
    if (GameConstants::GetLevel() != 0) return;
    if (!controller.isGrounded()) {
        controller.isImmortal = true;
        return;
    }
    const std::string& first = MenuManager::Instance->Levels.at(0);
    if (GameObject::Find(first + "(Clone)")) return;
    GamePlayManager::Instance->Hud->SetActive(true);
    GameConstants::LevelWin = false;
    Instantiate(Resources::Load("Levels/" + first));
}

const bool kRegistered [[maybe_unused]] = ThirdPersonController::AddStep(&FirstLevelSafetyNet);

}  // namespace
}  // namespace kiko
