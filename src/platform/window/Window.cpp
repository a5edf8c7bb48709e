#include "platform/window/Window.h"

#include "platform/engine/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <cstring>
#include <fmt/format.h>

#ifndef KIKO_FONT_FILE
#error "KIKO_FONT_FILE must name the TrueType font of the window"
#endif

namespace kiko::window {

Color Image::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[at] / 255.0f, rgba[at + 1] / 255.0f, rgba[at + 2] / 255.0f, rgba[at + 3] / 255.0f};
}

void WritePng(const std::filesystem::path& file, const Image& image) {
    if (image.width <= 0 || image.height <= 0) throw std::runtime_error(fmt::format("{}: no picture to write", file.string()));
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
        throw std::runtime_error(fmt::format("cannot write {}", file.string()));
}

Window::Window(const Settings& settings) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland))
        throw WindowError("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    // A click that focuses the window is a click in the game too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw WindowError(fmt::format("no display: {}", SDL_GetError()));
    try {
        // When the display named cannot be opened, SDL falls back to drawing off screen, where
        // nobody would see the game; that counts as no display unless asked for.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
            throw WindowError(fmt::format("no display (cannot open the display {})", x11 && *x11 ? x11 : wayland));
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.width, settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
        if (!m_window) throw WindowError(fmt::format("cannot open a window: {}", SDL_GetError()));
        m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) throw WindowError(fmt::format("no OpenGL 3.3 context: {}", SDL_GetError()));
        if (epoxy_gl_version() < 33) throw WindowError("no OpenGL 3.3 context: the driver offers an older version");
        // Late swaps tear rather than wait a whole frame, where the driver allows it.
        if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
        if (!settings.vsync) SDL_GL_SetSwapInterval(0);

        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        m_imgui = true;
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // nothing of the overlay's layout is kept
        io.LogFilename = nullptr;
        ImFontConfig config;
        config.OversampleH = 2;
        if (std::filesystem::is_regular_file(KIKO_FONT_FILE)) {
            m_overlayFont = io.Fonts->AddFontFromFileTTF(KIKO_FONT_FILE, 20, &config);
            m_textFont = io.Fonts->AddFontFromFileTTF(KIKO_FONT_FILE, kTextFontPixels, &config);
        }
        if (!m_overlayFont || !m_textFont) {
            Log::Warning(fmt::format("The font {} cannot be read; texts use the built-in font", KIKO_FONT_FILE));
            m_overlayFont = m_textFont = io.Fonts->AddFontDefault();
        }
        ImGui::StyleColorsDark();
        ImGui_ImplSDL2_InitForOpenGL(m_window, m_context);
        ImGui_ImplOpenGL3_Init("#version 330 core");
    } catch (...) {
        Close();
        throw;
    }
}

Window::~Window() { Close(); }

void Window::Close() {
    if (m_imgui) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        m_imgui = false;
    }
    if (m_context) SDL_GL_DeleteContext(m_context);
    m_context = nullptr;
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vector2 Window::DrawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}


void Window::BeginUiFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
}

void Window::EndUiFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::Present() { SDL_GL_SwapWindow(m_window); }

double Window::RefreshInterval() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(m_window, &mode) == 0 && mode.refresh_rate > 0) return 1.0 / mode.refresh_rate;
    return 1.0 / 60;
}

Image Window::ReadPixels() const {
    const Vector2 size = DrawableSize();
    Image image;
    image.width = static_cast<int>(size.x);
    image.height = static_cast<int>(size.y);
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(image.height));
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(image.height - 1 - y) * row, row);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the window is opaque
    return image;
}

}  // namespace kiko::window
