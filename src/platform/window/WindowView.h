#pragma once
// The engine shown in the window. At the end of every engine frame (its drawing phase) the view
// reads the scene, draws the world, the UI model and the ad overlay, shows the picture, and then
// takes the window's input for the next frame. Whoever drives the frames (the real-time loop of
// `kiko play`, or the scenario driver) gets a drawn window. F12 writes a screenshot into
// `screenshotFolder` (the player's profile's "screenshots" unless set otherwise).

#include "platform/engine/Engine.h"
#include "platform/window/AdOverlay.h"
#include "platform/window/PictureRenderer.h"
#include "platform/window/Snapshot.h"
#include "platform/window/UiRenderer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowInput.h"
#include "platform/window/WorldRenderer.h"

#include <filesystem>
#include <functional>

namespace kiko::window {

class WindowView {
public:
    /// Shows `engine` in `window` from the next frame on; `back` is what Escape presses.
    WindowView(Engine& engine, Window& window, std::function<void()> back);
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;
    ~WindowView();

    /// Draws the scene as it stands into the back buffer.
    void Render();
    /// Draws the scene as it stands and reads the picture back.
    [[nodiscard]] Image Capture();
    /// Writes the scene as it stands to `file` as a PNG and logs where; throws on failure.
    void Screenshot(const std::filesystem::path& file);
    /// A frame's end in the window: draw, show, take input, pass the overlay's presses on.
    void Step();
    [[nodiscard]] bool QuitRequested() const { return m_input.QuitRequested(); }

    [[nodiscard]] Canvas CurrentCanvas() const;
    [[nodiscard]] const WorldRenderer& World() const { return m_world; }
    [[nodiscard]] const AdOverlay& Overlay() const { return m_overlay; }
    [[nodiscard]] const PictureRenderer& Pictures() const { return m_pictures; }

    /// Where F12 writes its screenshots; empty: nowhere (a warning says so).
    std::filesystem::path screenshotFolder;

private:
    void ScreenshotIntoFolder();

    Engine& m_engine;
    Window& m_window;
    Snapshot m_snapshot;
    WorldRenderer m_world;
    PictureRenderer m_pictures;
    UiRenderer m_ui;
    AdOverlay m_overlay;
    WindowInput m_input;
    int m_system = 0;
    int m_shots = 0;
};

}  // namespace kiko::window
