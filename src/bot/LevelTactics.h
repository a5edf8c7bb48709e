#pragma once
// How the built-in player gets through what a level asks beyond walking to its marked
// destinations: a hint to follow, a minigame's HUD, a choice. Walking is the player's own; a
// level's tactic is asked first on every look, by the level template's name, and says what it is
// doing, or nothing when its level wants nothing of it right now.

#include "bot/Habits.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kiko {
class Button;
}

namespace kiko::bot {

/// What a tactic may do: tap a button where it is on the screen, and choose as the policy says.
class Hands {
public:
    virtual ~Hands() = default;
    virtual void Tap(const Button& button) = 0;
    [[nodiscard]] virtual bool Take() = 0;
};

class LevelTactic {
public:
    virtual ~LevelTactic() = default;
    /// Acts on the level as it shows now; returns what it is doing, or nothing.
    virtual std::optional<std::string> Act(Hands& hands) = 0;
};

/// The tactics by level template name; a level without one is played by walking alone.
class LevelTactics {
public:
    using Make = std::function<std::unique_ptr<LevelTactic>()>;

    LevelTactics();
    /// A fresh tactic for a visit of `templateName`, or nullptr.
    [[nodiscard]] std::unique_ptr<LevelTactic> For(const std::string& templateName) const;

private:
    std::map<std::string, Make, std::less<>> m_make;
};

}  // namespace kiko::bot
