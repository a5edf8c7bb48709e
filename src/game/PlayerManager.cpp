/*
 * Connects the heroine's scene object to code above this folder: Awake publishes the instance if
 * none is set and passes her jacket and torso to the wearOutfit hook, and ShakeTree forwards to
 * the other hook. LevelComplete goes straight to the menu spawner.
 */
#include "game/PlayerManager.h"

#include "game/MenuManager.h"
#include "platform/engine/Engine.h"

namespace kiko {

void PlayerManager::Describe(TypeInfo<PlayerManager>& t) {
    t.Field("Level2Apple", &PlayerManager::Level2Apple);
    t.Field("Level2AppleInHand", &PlayerManager::Level2AppleInHand);
    t.Field("Level2Bat", &PlayerManager::Level2Bat);
    t.Field("Level3Sickle", &PlayerManager::Level3Sickle);
    t.Field("key", &PlayerManager::key);
    t.Field("keyInHand", &PlayerManager::keyInHand);
    t.Field("Level5FishFood", &PlayerManager::Level5FishFood);
    t.Field("Fish", &PlayerManager::Fish);
    t.Field("TressureBox", &PlayerManager::TressureBox);
    t.Field("SeedsBox", &PlayerManager::SeedsBox);
    t.Field("Jacket", &PlayerManager::Jacket);
    t.Field("Torso", &PlayerManager::Torso);
    t.Field("DigVfx", &PlayerManager::DigVfx);
    t.Method("LevelComplete", &PlayerManager::LevelComplete);
    t.Method("ShakeTree", &PlayerManager::ShakeTree);
}

void PlayerManager::Awake() {
    if (!Instance) Instance = this;
    // The hook may be unset, and calling an empty std::function throws.
    if (wearOutfit) wearOutfit(Jacket, Torso);
}

void PlayerManager::LevelComplete() {
    MenuManager& menus = *MenuManager::Instance;
    // An instantiated copy carries the template's name plus "(Clone)", so this finds a menu that
    // is still open and a repeated call adds none.
    if (GameObject::Find(menus.LevelComplete + "(Clone)")) return;
    menus.InstantiateMenu(menus.LevelComplete);
}

void PlayerManager::ShakeTree() {
    if (shakeTree) shakeTree();
}

KIKO_COMPONENT(PlayerManager);

}  // namespace kiko
