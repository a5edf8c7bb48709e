/*
 * Drains SDL's event queue and turns it into key, text and touch input for the engine, focus and
 * pause changes, and button changes for the ad overlay. A press belongs to either the overlay or
 * the game from its start to its end, wherever the pointer moves meanwhile. Mouse and fingers
 * share one set of touch ids, the mouse using 0. Overlay presses are queued by the event handlers
 * and handed to ImGui one change per FeedImGui call, so that call belongs in each frame after
 * Pump.
 */
#include "platform/window/WindowInput.h"

#include "platform/input/InputState.h"
#include "platform/window/AdOverlay.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <backends/imgui_impl_sdl.h>

namespace kiko::window {
namespace {

// Letters and digits are mapped by offset, which relies on both SDL's codes and KeyCode running
// without gaps: SDLK_c is A + 2, so KeyCode::C. Keys not listed give nothing and are ignored by
// Key.
std::optional<KeyCode> ToKeyCode(int key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        default: return std::nullopt;
    }
}

}  // namespace

void WindowInput::Pump(const Canvas& canvas, const AdOverlay& overlay) {
    InputState& input = m_engine.Service<InputState>();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // ImGui's backend sees each event before it is sorted here; the mouse state it derives is
        // overwritten later by FeedImGui.
        ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type) {
            case SDL_QUIT: m_quit = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST: LoseFocus(); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        // The flag lets the engine hear about changes alone, not repeated events
                        // for the same state.
                        if (!m_focused) {
                            m_focused = true;
                            m_engine.SetFocused(true);
                        }
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!m_minimised) {
                            m_minimised = true;
                            // Minimising ends held input and focus before the pause. If a focus
                            // loss came first, LoseFocus does not tell the engine again.
                            LoseFocus();
                            m_engine.SetPaused(true);
                        }
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        if (m_minimised) {
                            m_minimised = false;
                            m_engine.SetPaused(false);
                        }
                        break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped for keys but not for the two text cases below, so a held
                // Backspace keeps deleting.
                if (!e.key.repeat) Key(e.key.keysym.sym, e.type == SDL_KEYDOWN);
                // SDL's text events do not carry Backspace or Return, so these are fed as
                // characters. The keypad's Enter types a line break too, though ToKeyCode does not
                // map it to a key.
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) input.TypeText("\b");
                if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))
                    input.TypeText("\n");
                break;
            case SDL_TEXTINPUT: input.TypeText(e.text.text); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window: 0.5 in a window 1280 wide
                // is 640.
                const Vector2 at{e.tfinger.x * canvas.windowWidth, e.tfinger.y * canvas.windowHeight};
                if (e.type == SDL_FINGERDOWN) FingerDown(e.tfinger.fingerId, at, canvas, overlay);
                else if (e.type == SDL_FINGERMOTION) FingerMove(e.tfinger.fingerId, at, canvas);
                else FingerUp(e.tfinger.fingerId, at, canvas);
                break;
            }
            case SDL_MOUSEMOTION: {
                // SDL also makes mouse events out of touches. They are skipped here and at the
                // buttons, or one finger would count twice.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                m_mouse = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
                const Vector2 screen = canvas.ToScreenClamped(m_mouse);
                // A drag that began in the game continues outside the canvas, held to its edge,
                // and moves that change nothing are not sent. Without a press, the pointer is
                // reported just while it is on the canvas; during an overlay press the game hears
                // nothing.
                if (m_press == Press::Game) {
                    if (screen != m_lastPointer) input.TouchMove(0, screen);
                    m_lastPointer = screen;
                } else if (m_press == Press::None && canvas.ToScreen(m_mouse)) {
                    input.MouseMove(screen);
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                // The mouse acts as touch 0, so its press is refused while a finger holds that id;
                // FingerDown avoids 0 in turn while the mouse is pressing the game.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || m_press != Press::None ||
                    std::ranges::any_of(m_fingers, [](const Finger& f) { return f.id == 0; }))
                    break;
                m_mouse = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                // The overlay is asked first because it lies over the game. A press on neither
                // leaves m_press at None, so its release does nothing.
                if (overlay.Covers(m_mouse)) {
                    m_press = Press::Overlay;
                    m_overlayButton.push_back(true);
                } else if (const std::optional<Vector2> screen = canvas.ToScreen(m_mouse)) {
                    m_press = Press::Game;
                    m_lastPointer = *screen;
                    input.TouchDown(0, *screen);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                m_mouse = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                if (m_press == Press::Overlay) m_overlayButton.push_back(false);
                // The release is clamped instead of tested, so a touch let go outside the canvas
                // still ends.
                if (m_press == Press::Game) input.TouchUp(0, canvas.ToScreenClamped(m_mouse));
                m_press = Press::None;
                break;
            default: break;
        }
    }
}

void WindowInput::FingerDown(std::int64_t finger, Vector2 at, const Canvas& canvas, const AdOverlay& overlay) {
    if (!m_overlayFinger && m_press == Press::None && overlay.Covers(at)) {
        // The overlay is pressed as with the mouse, by one finger at a time.
        m_overlayFinger = finger;
        m_mouse = at;
        m_overlayButton.push_back(true);
        return;
    }
    const std::optional<Vector2> screen = canvas.ToScreen(at);
    if (!screen) return;
    // The lowest free id is taken: with 0 and 1 down, lifting 0 lets the next finger be 0 again,
    // and while the mouse presses the game the first finger gets 1.
    int id = 0;
    auto taken = [&](int n) {
        return (n == 0 && m_press == Press::Game) || std::ranges::any_of(m_fingers, [n](const Finger& f) { return f.id == n; });
    };
    while (taken(id)) ++id;
    m_fingers.push_back({finger, id, *screen});
    m_engine.Service<InputState>().TouchDown(id, *screen);
}

void WindowInput::FingerMove(std::int64_t finger, Vector2 at, const Canvas& canvas) {
    if (m_overlayFinger == finger) {
        m_mouse = at;
        return;
    }
    // Unknown fingers are ignored: they came down off the canvas, or LoseFocus has forgotten them.
    const auto it = std::ranges::find(m_fingers, finger, &Finger::sdl);
    if (it == m_fingers.end()) return;
    const Vector2 screen = canvas.ToScreenClamped(at);
    if (screen == it->last) return;
    it->last = screen;
    m_engine.Service<InputState>().TouchMove(it->id, screen);
}

void WindowInput::FingerUp(std::int64_t finger, Vector2 at, const Canvas& canvas) {
    if (m_overlayFinger == finger) {
        m_mouse = at;
        m_overlayButton.push_back(false);
        m_overlayFinger.reset();
        return;
    }
    const auto it = std::ranges::find(m_fingers, finger, &Finger::sdl);
    if (it == m_fingers.end()) return;
    // The id is copied out first, as erasing invalidates the iterator.
    const int id = it->id;
    m_fingers.erase(it);
    m_engine.Service<InputState>().TouchUp(id, canvas.ToScreenClamped(at));
}

void WindowInput::Key(int sdlKey, bool down) {
    // F12 is handled here and does not reach the engine's keys.
    if (sdlKey == SDLK_F12) {
        if (down && m_hooks.screenshot) m_hooks.screenshot();
        return;
    }
    const std::optional<KeyCode> key = ToKeyCode(sdlKey);
    if (!key) return;
    const auto index = static_cast<std::size_t>(*key);
    // A report that matches the held state is dropped, so downs and ups alternate for the engine,
    // and a key let go after LoseFocus cleared the table sends no second release.
    if (m_held[index] == down) return;
    m_held[index] = down;
    InputState& input = m_engine.Service<InputState>();
    if (down) input.KeyDown(*key);
    else input.KeyUp(*key);
    // The engine has already received the key when the back hook runs.
    if (down && *key == KeyCode::Escape && m_hooks.back) m_hooks.back();
}

void WindowInput::LoseFocus() {
    // The engine's input releases the keys and the finger as the focus goes (InputState.h);
    // the window forgets them, so that their ends, if it hears them, feed nothing.
    m_held.fill(false);
    m_fingers.clear();
    // ImGui has no part in the engine's release, so an overlay press still open gets its own end
    // queued.
    if (m_overlayFinger) m_overlayButton.push_back(false);
    m_overlayFinger.reset();
    if (m_press == Press::Overlay) m_overlayButton.push_back(false);
    m_press = Press::None;
    if (m_focused) {
        m_focused = false;
        m_engine.SetFocused(false);
    }
}

// Call it before ImGui::NewFrame, which reads these fields, and after the SDL backend's frame
// start, which can write them too.
void WindowInput::FeedImGui() {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = {m_mouse.x, m_mouse.y};
    // One change is taken per frame, so a quick tap whose press and release arrive in the same
    // Pump is still seen: with true, false queued, the first call reports down and the second up.
    // With the queue empty, the last state holds.
    if (!m_overlayButton.empty()) {
        m_overlayDown = m_overlayButton.front();
        m_overlayButton.pop_front();
    }
    io.MouseDown[0] = m_overlayDown;
    for (int b = 1; b < 5; ++b) io.MouseDown[b] = false;
}

}  // namespace kiko::window
