#pragma once
// Who holds game time. Everything that stops game time (the pause menu, the ad break, a dialog
// over the game) holds a GameTimeStop, a member of its component: taken when it stops the game,
// released on its way out, and released by its destructor when the component goes without one.
// Game time runs only when no stop is held; the engine counts them, so stops that overlap (a
// dialog over the pause menu, an ad break under it) give game time back only when the last ends,
// whatever the order. The time scale set with Time::SetTimeScale (slow motion) is kept apart and
// is in force again once the last stop is released.

namespace kiko {

class Engine;

/// One holder's stop of game time on the running engine; lives no longer than that engine.
class GameTimeStop {
public:
    GameTimeStop() = default;
    GameTimeStop(const GameTimeStop&) = delete;
    GameTimeStop& operator=(const GameTimeStop&) = delete;
    ~GameTimeStop() { Release(); }

    /// Stops game time for this holder; nothing when it holds already.
    void Take();
    /// Ends this holder's stop; game time runs again when no other is held. Nothing when it holds none.
    void Release();
    [[nodiscard]] bool Held() const { return m_engine != nullptr; }

private:
    Engine* m_engine = nullptr;
};

}  // namespace kiko
