#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, Dear ImGui on its SDL2 and
// OpenGL 3 backends, the game's font, and reading back what was drawn. One window at a time.
// Nothing here knows the game; WindowView draws the engine into it.

#include "platform/engine/Math.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct SDL_Window;
struct ImFont;

namespace kiko::window {

/// Why the window could not be made: one line for the player.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Pixels read back from the window, the top row first, four bytes (RGBA) a pixel.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    /// The pixel at column `x`, row `y` from the top.
    [[nodiscard]] Color Pixel(int x, int y) const;
};

/// Writes `image` as a PNG file; throws std::runtime_error naming the file when it cannot.
void WritePng(const std::filesystem::path& file, const Image& image);

/// The longest side of a picture ReadPicture decodes, in pixels.
constexpr int kMaxPictureSide = 8192;
/// Decodes a picture file (PNG, JPEG, ...) into RGBA, or nothing with `why` set when the file
/// cannot be read, is not a picture, or is larger than kMaxPictureSide on a side.
[[nodiscard]] std::optional<Image> ReadPicture(const std::filesystem::path& file, std::string& why);

class Window {
public:
    struct Settings {
        std::string title = "kiko";
        int width = 1280;
        int height = 720;
        /// Swaps wait for the display's refresh.
        bool vsync = true;
    };

    /// Opens the window; throws WindowError when there is no display or no OpenGL 3.3 context.
    explicit Window(const Settings& settings);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    [[nodiscard]] SDL_Window* Handle() const { return m_window; }
    /// The drawable area in pixels.
    [[nodiscard]] Vector2 DrawableSize() const;

    /// Starts a Dear ImGui frame (backends, then ImGui itself).
    void BeginUiFrame();
    /// Draws the Dear ImGui frame over what is in the back buffer.
    void EndUiFrame();
    /// Shows the back buffer (waiting for the refresh with vsync).
    void Present();
    /// The time between two refreshes of the display the window is on, in seconds (1/60 when
    /// the display does not say).
    [[nodiscard]] double RefreshInterval() const;
    /// Reads the back buffer as it is now.
    [[nodiscard]] Image ReadPixels() const;

    /// The fonts the UI is drawn in, under the system's TrueType folder; "" for the window's own.
    struct FontFiles {
        std::string text;
        std::string title;
        std::string icons;
        /// The code points the icon font is read for.
        std::vector<unsigned> iconCodePoints;
    };
    /// Reads the UI's fonts in place of those it has; a font that cannot be read is reported and
    /// replaced by the text font (icons: none are drawn).
    void LoadFonts(const FontFiles& files);

    /// The fonts UI texts are drawn in (scaled to each text's size), the icon font (or null), and
    /// the overlay's font.
    [[nodiscard]] ImFont* TextFont() const { return m_textFont; }
    [[nodiscard]] ImFont* TitleFont() const { return m_titleFont; }
    [[nodiscard]] ImFont* IconFont() const { return m_iconFont; }
    [[nodiscard]] ImFont* OverlayFont() const { return m_overlayFont; }
    /// The pixel heights the text and icon fonts are rasterised at.
    static constexpr float kTextFontPixels = 48;
    static constexpr float kIconFontPixels = 96;

private:
    void Close();
    void BuildFonts(const FontFiles& files);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;  // SDL_GLContext
    bool m_imgui = false;
    ImFont* m_textFont = nullptr;
    ImFont* m_titleFont = nullptr;
    ImFont* m_iconFont = nullptr;
    ImFont* m_overlayFont = nullptr;
    std::vector<unsigned short> m_iconRanges;  // kept while the atlas may be rebuilt
};

}  // namespace kiko::window
