#include "game/LevelManager.h"

#include "game/AudioManager.h"
#include "game/GameConstants.h"
#include "game/MenuManager.h"

namespace kiko {

void LevelManager::Describe(TypeInfo<LevelManager>& t) {
    t.Field("Locks", &LevelManager::Locks);
    t.Field("Levels", &LevelManager::Levels);
    t.Field("SelectedLevel1", &LevelManager::SelectedLevel1);
    t.Field("SelectedLevel2", &LevelManager::SelectedLevel2);
    t.Method("LevelClicked", &LevelManager::LevelClicked);
    t.Method("BackButtonCLicked", &LevelManager::BackButtonCLicked);
}

void LevelManager::OnEnable() {
    const int furthest = GameConstants::GetMaxLevelPlayed();
    for (int i = 0; i <= furthest; ++i) Locks.at(static_cast<std::size_t>(i))->SetActive(false);
    Levels.at(static_cast<std::size_t>(furthest))->sprite = furthest % 2 == 1 ? SelectedLevel2 : SelectedLevel1;
}

void LevelManager::LevelClicked(int i) {
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    MenuManager::Instance->InstantiateMenu(MenuManager::Instance->Loading);
    GameConstants::SetLevels(i);
    SceneManager::LoadScene(SceneManager::ActiveSceneIndex() + 1);
}

void LevelManager::BackButtonCLicked() {
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    Destroy(gameObject());
    MenuManager::Instance->InstantiateMenu(MenuManager::Instance->MainMenu);
}

KIKO_COMPONENT(LevelManager);

}  // namespace kiko
