/*
 * Chooses how the built-in player handles a level, by the name of its template. The constructor
 * registers the tactics, and For later makes the one that fits. PressableButton and LabelledButton
 * find buttons that can be pressed at this moment, so a tactic can ask again at each step.
 */
#include "bot/LevelTactics.h"

#include "bot/tactics/Choices.h"
#include "bot/tactics/Digging.h"
#include "bot/tactics/Fights.h"
#include "bot/tactics/Throwing.h"
#include "game/GamePlayManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace kiko::bot {
namespace {

// The first level's tutorial: when the jump hint points at the jump button, press it.
class FollowJumpHint : public LevelTactic {
public:
    // Returns nothing when there is nothing to press, else taps and returns a text saying what was
    // done. The manager, hint and button may each be absent.
    std::optional<std::string> Act(Hands& hands) override {
        const GamePlayManager* game = GamePlayManager::Instance.Get();
        const GameObject* hint = game ? game->JumpTutorial.Get() : nullptr;
        const Button* button = game ? PressableButton(game->Jump.Get()) : nullptr;
        if (!hint || !hint->ActiveInHierarchy() || !button) return std::nullopt;
        hands.Tap(*button);
        return "pressing jump as the hint shows";
    }
};

}  // namespace

LevelTactics::LevelTactics() {
    // The name must equal the template name passed to For exactly.
    Add<FollowJumpHint>("Level1");
    AddChoicesTactics(*this);
    AddDiggingTactics(*this);
    AddFightsTactics(*this);
    AddThrowingTactics(*this);
}

// Accepts null, so callers can pass an object that may not exist.
const Button* PressableButton(const GameObject* object) {
    const Button* button = object && object->ActiveInHierarchy() ? object->GetComponent<Button>() : nullptr;
    return button && button->interactable && button->IsActiveAndEnabled() ? button : nullptr;
}

namespace {

// The text of a button's label: its own Text, else its first child's that has one.
const Text* LabelOf(const GameObject& object) {
    if (const Text* own = object.GetComponent<Text>()) return own;
    for (const auto& child : object.transform.Children())
        if (const Text* text = child->GetComponent<Text>()) return text;
    return nullptr;
}

}  // namespace

// Searches depth first, an object before its children, and skips everything under an inactive one.
// A button with another label does not end the search; its children are still looked at.
const Button* LabelledButton(const GameObject& root, std::string_view label) {
    if (!root.ActiveInHierarchy()) return nullptr;
    if (const Button* button = PressableButton(&root))
        if (const Text* text = LabelOf(root); text && text->text == label) return button;
    for (const auto& child : root.transform.Children())
        if (const Button* found = LabelledButton(*child, label)) return found;
    return nullptr;
}

std::unique_ptr<LevelTactic> LevelTactics::For(const std::string& templateName) const {
    const auto found = m_make.find(templateName);
    // Null means that no tactic is registered for the template. Otherwise the factory is called
    // anew and the caller owns the result.
    return found == m_make.end() ? nullptr : found->second();
}

}  // namespace kiko::bot
