/*
 * Opens an SDL window with an OpenGL context, sets up Dear ImGui and its fonts on top, and moves
 * pictures between files, memory and the back buffer. The constructor builds in a fixed order,
 * from video subsystem through window and context to ImGui, and Close takes it down in reverse,
 * whether construction failed or the object dies. A frame runs BeginUiFrame, the caller's ImGui
 * work, EndUiFrame, then Present; ReadPixels belongs before Present, since a swap leaves the back
 * buffer undefined. An Image from ReadPixels or ReadPicture has its top row first, the layout
 * WritePng expects.
 */
#include "platform/window/Window.h"

#include "platform/engine/Log.h"
#include "platform/window/Gl.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <unistd.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>

#ifndef KIKO_FONT_FILE
#error "KIKO_FONT_FILE must name the TrueType font of the window"
#endif
#ifndef KIKO_FONT_DIR
#error "KIKO_FONT_DIR must name the system's TrueType folder"
#endif

namespace kiko::window {

Color Image::Pixel(int x, int y) const {
    // Outside the picture the answer is transparent black, so callers may probe past the edges;
    // the check also keeps negative values out of the unsigned arithmetic below.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Rows lie one after another without padding: in a picture 10 wide, x 3 and y 2 give (2 * 10 +
    // 3) * 4 = byte 92.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[at] / 255.0f, rgba[at + 1] / 255.0f, rgba[at + 2] / 255.0f, rgba[at + 3] / 255.0f};
}

// The caller must supply width * height * 4 bytes in rgba, as that size is not checked here. The
// PNG is encoded in memory first, so an encoding failure touches no file.
void WritePng(const std::filesystem::path& file, const Image& image) {
    if (image.width <= 0 || image.height <= 0) throw std::runtime_error(fmt::format("{}: no picture to write", file.string()));
    std::string png;
    // The encoder may hand over its output in several pieces, so each is appended. The lambda
    // captures nothing because stb takes a plain function pointer; the string travels through the
    // context argument.
    const auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4))
        throw std::runtime_error(fmt::format("cannot encode {}", file.string()));
    // The error code is not looked at: if the folder could not be made, mkstemp fails next and its
    // error is the one reported.
    std::error_code ec;
    // A bare file name has no parent, so "." stands in. The temporary file shares the target's
    // folder because rename cannot cross file systems.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder, ec);
    // A new file of our own (mkstemp never opens an existing name, nor follows a link there),
    // renamed into place: a link already at the name is replaced, never written through.
    std::string temporary = (folder / ".screenshot-XXXXXX").string();
    // mkstemp writes the name it chose over the X's in this buffer, which is why the string must
    // be mutable and is used again for rename and unlink.
    const int fd = mkstemp(temporary.data());
    if (fd < 0) throw std::runtime_error(fmt::format("cannot write {}: {}", file.string(), std::strerror(errno)));
    std::size_t written = 0;
    // write may accept fewer bytes than offered, so the loop goes on from where the last call
    // stopped; a call interrupted by a signal is simply repeated.
    while (written < png.size()) {
        const ssize_t n = ::write(fd, png.data() + written, png.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const int writeError = written == png.size() ? 0 : errno;
    // The order matters: close runs first in either case, so the descriptor is released even after
    // a failed write, and rename is reached only when both write and close succeeded. A partial
    // file therefore never takes the target's name.
    if (::close(fd) != 0 || writeError != 0 || std::rename(temporary.c_str(), file.c_str()) != 0) {
        // The error is saved before unlink, which may overwrite errno.
        const int error = writeError != 0 ? writeError : errno;
        ::unlink(temporary.c_str());
        throw std::runtime_error(fmt::format("cannot write {}: {}", file.string(), std::strerror(error)));
    }
}

std::optional<Image> ReadPicture(const std::filesystem::path& file, std::string& why) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header first: a small file may claim a picture too large to hold.
    if (!stbi_info(file.c_str(), &width, &height, &channels)) {
        why = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
        return std::nullopt;
    }
    // The bound also limits memory: at 8192 by 8192 the RGBA pixels take 268,435,456 bytes, or 256
    // MiB.
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        why = fmt::format("{}x{} pixels, past {} a side", width, height, kMaxPictureSide);
        return std::nullopt;
    }
    // The final 4 makes stb convert to RGBA whatever the file holds; `channels` still receives the
    // file's own count and is not used.
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        why = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
        return std::nullopt;
    }
    Image image;
    image.width = width;
    image.height = height;
    // The pixels are copied because stb's buffer must go back through stbi_image_free.
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return image;
}

namespace {

// The context the renderer asks for: OpenGL 3.3 core, or OpenGL ES 3.0 (WebGL 2) in the page.
void AskForContext() {
#if defined(KIKO_GL_ES)
    // SDL reads these attributes when the window and context are created, so they have to be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// Whether the context has the version asked for (a WebGL 2 context always has).
bool HasContextVersion() {
#if defined(KIKO_GL_ES)
    return true;
#else
    // epoxy gives the version as major * 10 + minor, so 3.3 is 33 and 4.1 is 41. It asks the
    // current context, so one must exist before this is called.
    return epoxy_gl_version() >= 33;
#endif
}

}  // namespace

Window::Window(const Settings& settings) {
#if !defined(__EMSCRIPTEN__)  // the page is the display there
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as unset.
    if ((!x11 || !*x11) && (!wayland || !*wayland))
        throw WindowError("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
#endif
    // A click that focuses the window is a click in the game too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw WindowError(fmt::format("no display: {}", SDL_GetError()));
    try {
        // When the display named cannot be opened, SDL falls back to drawing off screen, where
        // nobody would see the game; that counts as no display unless asked for.
#if !defined(__EMSCRIPTEN__)
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        // The name must match exactly: with SDL_VIDEODRIVER=dummy the dummy driver is accepted,
        // while with the variable unset the same driver is refused.
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
            throw WindowError(fmt::format("no display (cannot open the display {})", x11 && *x11 ? x11 : wayland));
#endif
        AskForContext();
        int width = settings.width;
        int height = settings.height;
#if defined(__EMSCRIPTEN__)
        // The page's canvas fills its window: the game takes its size, and follows it (resizable).
        double cssWidth = 0;
        double cssHeight = 0;
        // When the size cannot be read, or a side is under one pixel, the size from the settings
        // stays.
        if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
            cssWidth >= 1 && cssHeight >= 1) {
            width = static_cast<int>(cssWidth);
            height = static_cast<int>(cssHeight);
        }
#endif
        m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
        if (!m_window) throw WindowError(fmt::format("cannot open a window: {}", SDL_GetError()));
        // SDL also makes the new context current, which the version check and the ImGui renderer
        // below depend on.
        m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) throw WindowError(fmt::format("no OpenGL 3.3 context: {}", SDL_GetError()));
        if (!HasContextVersion()) throw WindowError("no OpenGL 3.3 context: the driver offers an older version");
        // Late swaps tear rather than wait a whole frame, where the driver allows it.
        if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
        if (!settings.vsync) SDL_GL_SetSwapInterval(0);

        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        m_imgui = true;
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // nothing of the overlay's layout is kept
        io.LogFilename = nullptr;
        BuildFonts({});
        ImGui::StyleColorsDark();
        ImGui_ImplSDL2_InitForOpenGL(m_window, m_context);
        ImGui_ImplOpenGL3_Init(kShaderVersion);
    } catch (...) {
        // A constructor that throws gets no destructor call, so what was opened so far is released
        // here before the error goes on.
        Close();
        throw;
    }
}

Window::~Window() { Close(); }

static_assert(sizeof(ImWchar) == sizeof(unsigned short), "the icon ranges are kept as 16-bit code points");

void Window::BuildFonts(const FontFiles& files) {
    ImGuiIO& io = ImGui::GetIO();
    // This destroys the fonts of the previous build. ImFont pointers taken from the accessors
    // earlier are dead afterwards and must be fetched again.
    io.Fonts->Clear();
    ImFontConfig config;
    config.OversampleH = 2;
    // An empty name picks the window's own font file, any other a file in the system's font
    // folder. The file is checked first so that a missing one yields a warning and null, leaving
    // the fallback to the caller.
    auto add = [&](const std::string& name, float pixels, const ImWchar* ranges) -> ImFont* {
        const std::filesystem::path file = name.empty() ? std::filesystem::path(KIKO_FONT_FILE)
                                                        : std::filesystem::path(KIKO_FONT_DIR) / name;
        if (!std::filesystem::is_regular_file(file)) {
            Log::Warning(fmt::format("The font {} cannot be read; its texts use the text font", file.string()));
            return nullptr;
        }
        return io.Fonts->AddFontFromFileTTF(file.c_str(), pixels, &config, ranges);
    };
    m_overlayFont = add("", 20, nullptr);
    m_textFont = add(files.text, kTextFontPixels, nullptr);
    if (!m_textFont) m_textFont = add("", kTextFontPixels, nullptr);
    // If either font is missing here, both become the built-in one, so the text and overlay fonts
    // are not null after a build.
    if (!m_overlayFont || !m_textFont) {
        Log::Warning(fmt::format("The font {} cannot be read; texts use the built-in font", KIKO_FONT_FILE));
        m_overlayFont = m_textFont = io.Fonts->AddFontDefault();
    }
    m_titleFont = files.title.empty() ? nullptr : add(files.title, kTextFontPixels, nullptr);
    if (!m_titleFont) m_titleFont = m_textFont;
    m_iconRanges.clear();
    // ImGui wants inclusive first and last pairs, so a single code point is entered twice: 0xF00C
    // becomes F00C, F00C. Zero is skipped because it would end the list early, and values past
    // 0xFFFF do not fit 16 bits.
    for (const unsigned point : files.iconCodePoints)
        if (point > 0 && point <= 0xFFFF) m_iconRanges.insert(m_iconRanges.end(), {static_cast<unsigned short>(point), static_cast<unsigned short>(point)});
    m_iconRanges.push_back(0);
    // A size of 1 means just the terminator, so no usable code point was given and no icon font is
    // loaded. ImGui keeps the pointer to the ranges instead of copying them, so the vector must
    // stay unchanged until the atlas is built.
    m_iconFont = files.icons.empty() || m_iconRanges.size() == 1 ? nullptr : add(files.icons, kIconFontPixels, m_iconRanges.data());
}

// Call it between frames with the window's context current: draw data already recorded refers to
// the old atlas.
void Window::LoadFonts(const FontFiles& files) {
    // The renderer's objects hold the atlas's texture: they are made anew around the rebuild.
    ImGui_ImplOpenGL3_DestroyDeviceObjects();
    BuildFonts(files);
    ImGui_ImplOpenGL3_CreateDeviceObjects();
}

void Window::Close() {
    // The renderer frees GL objects in its shutdown, so ImGui goes while the context still lives,
    // and the context goes before its window. The checks let a half-built window pass through.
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


// This starts just the two backends. ImGui::NewFrame must follow before any widgets are made;
// input written to ImGuiIO in between replaces what the SDL backend put there.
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
    // SDL reports a rate of 0 when it is unknown, which would otherwise divide by zero. A rate of
    // 144 gives about 0.0069 seconds.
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
    // OpenGL delivers the bottom row first, so rows are copied in reverse: with a height of 720,
    // row 0 comes from row 719.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(image.height - 1 - y) * row, row);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the window is opaque
    return image;
}

}  // namespace kiko::window
