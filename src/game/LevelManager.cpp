/*
 * Builds the level grid in Awake by cloning one prototype button, then applies the player's
 * progress to it in OnEnable. Awake has to run first, since OnEnable indexes the Locks and Levels
 * lists that Awake fills in level order. A press arrives in LevelClicked with the index its button
 * was given, and the scene change follows from there.
 */
#include "game/LevelManager.h"

#include "game/AudioManager.h"
#include "game/MenuManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shared/GameConstants.h"
#include "shared/LevelCatalogue.h"

#include <algorithm>

namespace kiko {

void LevelManager::Describe(TypeInfo<LevelManager>& t) {
    t.Field("SelectedLevel1", &LevelManager::SelectedLevel1);
    t.Field("SelectedLevel2", &LevelManager::SelectedLevel2);
    t.Field("LevelButton", &LevelManager::LevelButton);
    t.Field("Columns", &LevelManager::Columns);
    t.Field("Spacing", &LevelManager::Spacing);
    t.Method("LevelClicked", &LevelManager::LevelClicked);
    t.Method("BackButtonCLicked", &LevelManager::BackButtonCLicked);
}

void LevelManager::Awake() {
    // At least one column, because the grid position below divides by this value.
    const int columns = std::max(1, Columns);
    for (int i = 0; i < LevelCatalogue::Count(); ++i) {
        GameObject& button = Instantiate(*LevelButton, LevelButton->transform.Parent());
        button.SetName("Level" + std::to_string(i + 1));
        // The offset is from the prototype's own place, with y falling row by row: at 5 columns
        // and a spacing of 300 by 200, index 7 is column 2 of row 1 and moves by (600, -200).
        if (auto* rect = button.GetComponent<RectTransform>())
            rect->anchoredPosition += Vector2(static_cast<float>(i % columns) * Spacing.x,
                                              -static_cast<float>(i / columns) * Spacing.y);
        if (Transform* label = button.transform.Find("Label"))
            if (auto* text = label->Owner().GetComponent<Text>()) text->text = std::to_string(i + 1);
        // The index goes into the clone's own click calls, so that one shared handler can tell the
        // levels apart.
        for (CallList::Call& call : button.GetComponent<Button>()->onClick.calls) call.arg = i;
        Transform* lock = button.transform.Find("Lock");
        if (!lock) throw MissingReference("LevelButton has no Lock");
        Locks.emplace_back(&lock->Owner());
        Levels.emplace_back(button.GetComponent<Image>());
        button.SetActive(true);
    }
}

void LevelManager::OnEnable() {
    const int furthest = GameConstants::GetMaxLevelPlayed();
    // The bound is inclusive: a furthest level of 2 frees indices 0, 1 and 2. An index beyond the
    // catalogue's levels throws from at().
    for (int i = 0; i <= furthest; ++i) Locks.at(static_cast<std::size_t>(i))->SetActive(false);
    Levels.at(static_cast<std::size_t>(furthest))->sprite = furthest % 2 == 1 ? SelectedLevel2 : SelectedLevel1;
}

void LevelManager::LevelClicked(int i) {
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    MenuManager::Instance->InstantiateMenu(MenuManager::Instance->Loading);
    // Stored before the scene is loaded, so that the new scene finds the chosen level.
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
