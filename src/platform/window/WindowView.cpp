/*
 * Draws and shows the game once per engine frame: the constructor registers Step for the Draw
 * phase, and Step renders, presents, then pumps window events and hands the overlay's presses to
 * the ad network. Render reads the engine into one snapshot, which the picture, world and UI
 * renderers then share. Screenshots go through Render too and read the pixels back before anything
 * is presented.
 */
#include "platform/window/WindowView.h"

#include "platform/device/Device.h"
#include "platform/sdk/ads/MobileAds.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <imgui.h>

#include <chrono>

namespace kiko::window {

WindowView::WindowView(Engine& engine, Window& window, std::function<void()> back)
    : m_engine(engine),
      m_window(window),
      m_ui(engine),
      m_input(engine, WindowInput::Hooks{std::move(back), [this] { ScreenshotIntoFolder(); }}),
      m_system(engine.AddSystem(FramePhase::Draw, [this] { Step(); })) {
    if (!engine.Config().profile.empty()) screenshotFolder = engine.Config().profile / "screenshots";
    const SkinFonts& fonts = m_ui.GetSkin().fonts;
    Window::FontFiles files{fonts.text, fonts.title, fonts.icons, {}};
    for (const auto& [name, hex] : m_ui.GetSkin().icons) files.iconCodePoints.push_back(m_ui.GetSkin().Icon(name));
    m_window.LoadFonts(files);
}

// The registered callback holds `this`, so it must leave the engine before the members go; the
// engine has to outlive the view.
WindowView::~WindowView() { m_engine.RemoveSystem(m_system); }

Canvas WindowView::CurrentCanvas() const {
    const Vector2 drawable = m_window.DrawableSize();
    return Canvas{static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), drawable.x, drawable.y};
}

void WindowView::Render() {
    const Canvas canvas = CurrentCanvas();
    m_snapshot.Read(m_engine, m_engine.Service<EventSystem>());
    m_pictures.Update(m_snapshot, m_world, canvas);
    m_world.Draw(m_snapshot, canvas);
    m_window.BeginUiFrame();
    // Must come before NewFrame, which takes in the mouse input queued so far and fixes it for the
    // frame.
    m_input.FeedImGui();
    ImGui::NewFrame();
    m_ui.Draw(m_snapshot, canvas, *ImGui::GetBackgroundDrawList(),
              UiFonts{m_window.TextFont(), m_window.TitleFont(), m_window.IconFont()});
    m_overlay.Draw(ads::MobileAds::TestControls(m_engine), canvas, *m_window.OverlayFont());
    m_window.EndUiFrame();
}

Image WindowView::Capture() {
    Render();
    return m_window.ReadPixels();
}

void WindowView::Screenshot(const std::filesystem::path& file) {
    WritePng(file, Capture());
    Log::Info("Screenshot written to " + file.string());
}

void WindowView::Step() {
    Render();
    m_window.Present();
    m_input.Pump(CurrentCanvas(), m_overlay);
    if (ads::AdNetworkControls* network = ads::MobileAds::TestControls(m_engine)) m_overlay.Apply(*network);
}

void WindowView::ScreenshotIntoFolder() {
    if (screenshotFolder.empty()) {
        Log::Warning("No folder to write the screenshot into");
        return;
    }
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // The time has whole seconds, so the running count keeps two shots of the same second apart:
    // the first ends in -1.png, the next in -2.png.
    const std::filesystem::path file =
        screenshotFolder / fmt::format("kiko-{:%Y%m%d-%H%M%S}-{}.png", now, ++m_shots);
    try {
        Screenshot(file);
    } catch (const std::exception& e) {
        Log::Error(std::string("Screenshot failed: ") + e.what());
    }
}

}  // namespace kiko::window
