#pragma once
// How the built-in player gets through what a level asks beyond walking to its marked
// destinations: a hint to follow, a minigame's HUD, a choice. Walking is the player's own; a
// level's tactic is asked first on every look, by the level template's name, and says what it is
// doing, or nothing when its level wants nothing of it right now.

#include "bot/Habits.h"
#include "platform/engine/Math.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kiko {
class Button;
class GameObject;
}

namespace kiko::bot {

/// What a tactic may do: touch the screen as a finger does, and choose as the policy says.
class Hands {
public:
    virtual ~Hands() = default;
    /// A finger down and up at the button's middle.
    virtual void Tap(const Button& button) = 0;
    /// A finger put down on the button and kept there until Release (another finger taps).
    virtual void Hold(const Button& button) = 0;
    virtual void Release() = 0;
    [[nodiscard]] virtual bool Holding() const = 0;
    /// A finger drawn from `from` to `to` (screen pixels) over `seconds` of real time, as a hand
    /// moves whatever the game's clock does (an ad break that stops it does not keep the finger
    /// down); the player does nothing else until it is lifted.
    virtual void Swipe(Vector2 from, Vector2 to, double seconds) = 0;
    /// Looks again after the next frame rather than at a person's pace: for a marker that
    /// sweeps past a window, a tactic watches it frame by frame.
    virtual void WatchClosely() = 0;
    /// Whether to take an offer (a gift, a multiplied reward).
    [[nodiscard]] virtual bool Take() = 0;
    /// Whether to play this turn well (the right answer, a kick in the window): the good policy
    /// always does; the bad one fails a level's first try and plays its retries well, so that the
    /// journey goes on; the random one flips a coin until the level has failed twice.
    [[nodiscard]] virtual bool PlayWell() = 0;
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

    /// Every level's tactic, each group added by its own file's Add function below.
    LevelTactics();
    void Add(std::string templateName, Make make) { m_make.insert_or_assign(std::move(templateName), std::move(make)); }
    template <class T>
    void Add(std::string templateName) {
        Add(std::move(templateName), [] { return std::make_unique<T>(); });
    }
    /// A fresh tactic for a visit of `templateName`, or nullptr.
    [[nodiscard]] std::unique_ptr<LevelTactic> For(const std::string& templateName) const;

private:
    std::map<std::string, Make, std::less<>> m_make;
};

/// A marker that sweeps across a bar, watched look by look (every frame, after WatchClosely): how
/// far it moved since the last look, so a tactic can tell where it will be when a tap lands.
class MarkerWatch {
public:
    /// The marker's step since the last look; nothing at the first look and while it stands still
    /// (the game is held, or nothing is being timed).
    [[nodiscard]] std::optional<float> Step(float value) {
        const std::optional<float> last = std::exchange(m_last, value);
        if (!last || value == *last) return std::nullopt;
        return value - *last;
    }
    /// Forgets the last look: the next one starts a new watch.
    void Reset() { m_last.reset(); }

private:
    std::optional<float> m_last;
};

/// The button of `object` when a person could press it: shown, enabled and interactable.
[[nodiscard]] const Button* PressableButton(const GameObject* object);
/// The first pressable button at or below `root` whose label (its own text, or its first child's)
/// reads `label`, in hierarchy order; nullptr when none.
[[nodiscard]] const Button* LabelledButton(const GameObject& root, std::string_view label);

}  // namespace kiko::bot
