#include "bot/LevelTactics.h"

#include "game/GamePlayManager.h"
#include "platform/ui/Button.h"

namespace kiko::bot {
namespace {

// The first level's tutorial: when the jump hint points at the jump button, press it.
class FollowJumpHint : public LevelTactic {
public:
    std::optional<std::string> Act(Hands& hands) override {
        const GamePlayManager* game = GamePlayManager::Instance.Get();
        const GameObject* hint = game ? game->JumpTutorial.Get() : nullptr;
        const GameObject* jump = game ? game->Jump.Get() : nullptr;
        if (!hint || !jump || !hint->ActiveInHierarchy() || !jump->ActiveInHierarchy()) return std::nullopt;
        const Button* button = jump->GetComponent<Button>();
        if (!button) return std::nullopt;
        hands.Tap(*button);
        return "pressing jump as the hint shows";
    }
};

template <class T>
LevelTactics::Make Making() {
    return [] { return std::make_unique<T>(); };
}

}  // namespace

LevelTactics::LevelTactics() { m_make.emplace("Level1", Making<FollowJumpHint>()); }

std::unique_ptr<LevelTactic> LevelTactics::For(const std::string& templateName) const {
    const auto found = m_make.find(templateName);
    return found == m_make.end() ? nullptr : found->second();
}

}  // namespace kiko::bot
