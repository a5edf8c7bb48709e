#pragma once
// The engine's input: touches, the primary mouse button and the keyboard, fed by the scenario
// driver (or a desktop window) and read by game code through the `Input` facade.
//
// Fed events wait in a queue until the start of the next frame, where the input system first
// ages the previous frame's state (a began or moved touch becomes stationary, an ended touch and
// last frame's presses and releases are gone) and then applies the queue in order. So a "Down"
// or "Up" query is true during exactly one frame: the one after the event was fed.
// Each touch, the mouse button and each key changes at most once per frame: after a Down or an Up
// is applied, the rest of that source's queued events wait for the next frame. A tap fed all at
// once (down, then up) thus shows as Began in one frame and Ended in the next, and is never lost.
// Moves queued together add up into one Moved frame.
//
// The first finger to touch an empty screen also drives the primary mouse button and the mouse
// position until it lifts, as on phones, so code that reads the mouse works with touches too.
// After the state is updated, the registered consumers (the UI's pointer dispatch) run.
//
// When the app pauses or loses its focus, every finger, the mouse button and every key that is
// down (or queued to go down) is released where it last was, as a phone cancels an app's
// touches: whatever a finger was on (a button, a held button, a drag) hears its end in the next
// frame that runs.

#include "platform/engine/Engine.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kiko {

class InputState : public EngineService {
public:
    explicit InputState(Engine& engine);
    ~InputState() override;

    /// A process-wide consumer of each frame's input, called by the input system in registration
    /// order right after the state is updated. Layers register theirs from a static initialiser.
    using Consumer = void (*)(InputState&);
    static bool AddConsumer(Consumer consumer);

    // ---- Feeding (positions in screen pixels, (0, 0) at the bottom left)
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    /// The primary mouse button and the pointer; a move without the button held only moves it.
    void MouseDown(Vector2 position);
    void MouseMove(Vector2 position);
    void MouseUp(Vector2 position);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    /// Characters typed (UTF-8): "\b" erases the last character, "\n" or "\r" ends the entry.
    void TypeText(std::string_view text);

    /// Queues the release of every finger, the mouse button and every key that is down, or
    /// queued to go down, where it last was.
    void ReleaseAll();
    /// The app pausing or losing its focus releases everything held.
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    // ---- This frame's state
    /// The fingers on the screen, in the order they went down.
    [[nodiscard]] const std::vector<Touch>& Touches() const { return m_touches; }
    /// Every pointer: the fingers, then the mouse button's press (fingerId -1) while it lasts.
    [[nodiscard]] std::vector<Touch> Pointers() const;
    [[nodiscard]] bool MouseButton() const;
    [[nodiscard]] bool MouseButtonDown() const;
    [[nodiscard]] bool MouseButtonUp() const;
    [[nodiscard]] Vector2 MousePosition() const { return m_mousePosition; }
    [[nodiscard]] bool Key(KeyCode key) const;
    [[nodiscard]] bool KeyPressed(KeyCode key) const;
    [[nodiscard]] bool KeyReleased(KeyCode key) const;
    /// "Horizontal" or "Vertical" from the arrows and WASD: -1, 0 or 1 (see Input::GetAxis).
    [[nodiscard]] float Axis(std::string_view axisName);
    /// The text typed this frame.
    [[nodiscard]] const std::string& TypedText() const { return m_typed; }

private:
    enum class Kind { TouchDown, TouchMove, TouchUp, MouseDown, MouseMove, MouseUp, KeyDown, KeyUp };
    struct Event {
        Kind kind;
        int id;  // finger id, or the key's value
        Vector2 position;
    };

    void Update();
    void Age();
    void ApplyQueue();
    /// Applies one event; true when it was a Down or an Up that took effect.
    bool Apply(const Event& e);
    /// The mouse button's state this frame: its own press, else the finger driving it.
    [[nodiscard]] const Touch* MouseTrack() const;
    Touch* FindTouch(int fingerId);
    static void MoveTrack(Touch& track, Vector2 position);

    Engine& m_engine;
    int m_system = 0;
    std::vector<Event> m_queue;
    std::string m_typedQueue;

    std::vector<Touch> m_touches;
    std::optional<int> m_mouseFinger;  // the finger driving the mouse button
    std::optional<Touch> m_mousePress;
    Vector2 m_mousePosition{0, 0};
    std::array<bool, kKeyCodeCount> m_held{};
    std::array<bool, kKeyCodeCount> m_pressed{};
    std::array<bool, kKeyCodeCount> m_released{};
    std::string m_typed;
    std::set<std::string, std::less<>> m_unknownAxes;  // reported once each
};

}  // namespace kiko
