#pragma once
// Turns the window's events into the platform's input and notifications, as a phone would give
// them: the mouse is finger 0 and each finger on a touch screen takes the lowest finger number
// free (fed to the input state, whose event system does the UI's hit tests), keys are keys (WASD and the arrows steer, Space jumps), typed text goes to the focused
// input field, losing focus is the focus notification and minimising is the pause notification.
// Presses on the ad overlay go to Dear ImGui instead, one button change per drawn frame.

#include "platform/engine/Engine.h"
#include "platform/input/KeyCode.h"
#include "platform/window/Canvas.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace kiko::window {

class AdOverlay;

class WindowInput {
public:
    struct Hooks {
        /// Escape: the phone's back button (the game's pause button).
        std::function<void()> back;
        /// F12: a screenshot.
        std::function<void()> screenshot;
    };

    WindowInput(Engine& engine, Hooks hooks) : m_engine(engine), m_hooks(std::move(hooks)) {}

    /// Takes every pending window event.
    void Pump(const Canvas& canvas, const AdOverlay& overlay);
    /// Gives Dear ImGui the mouse for the frame it is starting.
    void FeedImGui();
    /// The player closed the window.
    [[nodiscard]] bool QuitRequested() const { return m_quit; }

private:
    enum class Press { None, Game, Overlay };

    void Key(int sdlKey, bool down);
    void LoseFocus();
    /// A finger of the touch screen going down, moving or going up at window point `at`.
    void FingerDown(std::int64_t finger, Vector2 at, const Canvas& canvas, const AdOverlay& overlay);
    void FingerMove(std::int64_t finger, Vector2 at, const Canvas& canvas);
    void FingerUp(std::int64_t finger, Vector2 at, const Canvas& canvas);

    /// A finger on the screen: SDL's id, the finger number the game sees, where it was last fed.
    struct Finger {
        std::int64_t sdl = 0;
        int id = 0;
        Vector2 last{0, 0};
    };

    Engine& m_engine;
    Hooks m_hooks;
    bool m_quit = false;
    bool m_focused = true;
    bool m_minimised = false;
    Press m_press = Press::None;
    Vector2 m_mouse{-1, -1};               // window pixels
    std::optional<Vector2> m_lastPointer;  // screen pixels, of the press fed to the game
    std::vector<Finger> m_fingers;              // a few at most
    std::optional<std::int64_t> m_overlayFinger;  // the finger pressing the ad overlay
    std::deque<bool> m_overlayButton;      // button changes waiting for Dear ImGui frames
    bool m_overlayDown = false;
    std::array<bool, kKeyCodeCount> m_held{};
};

}  // namespace kiko::window
