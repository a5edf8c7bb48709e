#include "app/PlayWindow.h"

#include "app/Driver.h"
#include "app/Stop.h"
#include "bot/Player.h"
#include "game/GamePlayManager.h"
#include "game/PauseListener.h"
#include "platform/audio/sdl/SdlAudioOutput.h"
#include "platform/device/Device.h"
#include "platform/nav/NavMesh.h"
#include "platform/sdk/notifications/LocalNotifications.h"
#include "platform/ui/Button.h"
#include "platform/window/WindowView.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace kiko::app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFirstFrame = 1.0 / 60;
constexpr double kLongestFrame = 0.25;  // a stall (a dragged window, a hidden tab) is not a jump in time

// The seconds since `last` as the next frame's length, and `last` moved to now.
double NextFrame(Clock::time_point& last) {
    const Clock::time_point now = Clock::now();
    const double frame = std::clamp(std::chrono::duration<double>(now - last).count(), 1e-4, kLongestFrame);
    last = now;
    return frame;
}

#if defined(__EMSCRIPTEN__)
// In the page the browser runs the loop: one frame of the game on each of its animation frames,
// so the page never waits on the game. This never returns (the browser takes over the stack):
// the run's objects, on the heap, stay between frames; the program ends when the time is up.
void PlayInRealTime(Engine& engine, window::Window&, window::WindowView& view, std::optional<double> seconds,
                    bot::Player* player) {
    struct Loop {
        Engine& engine;
        window::WindowView& view;
        bot::Player* player;
        std::optional<double> seconds;
        Clock::time_point start = Clock::now();
        Clock::time_point last = start;
        double frame = kFirstFrame;
    };
    // Static: the stack this is called on may be reused once the browser runs the loop.
    static std::optional<Loop> loop;
    loop.emplace(Loop{engine, view, player, seconds});
    const auto step = [](void* state) {
        Loop& at = *static_cast<Loop*>(state);
        StepFrame(at.engine, at.frame);
        if (at.player) at.player->Step();
        if (at.view.QuitRequested() ||
            (at.seconds && std::chrono::duration<double>(Clock::now() - at.start).count() >= *at.seconds)) {
            emscripten_cancel_main_loop();
            emscripten_force_exit(0);
        }
        at.frame = NextFrame(at.last);
    };
    emscripten_set_main_loop_arg(step, &*loop, 0, true);
}
#else
// Frames on the wall clock until the window closes (or `seconds` have passed); the built-in
// player, when there is one, looks and acts after each.
void PlayInRealTime(Engine& engine, window::Window& window, window::WindowView& view, std::optional<double> seconds,
                    bot::Player* player) {
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    double frame = kFirstFrame;
    // The navigation mesh's build holds no frame: walkers stand until it comes.
    engine.Service<NavMeshWorld>().SetHandOver(NavMeshWorld::HandOver::WhenReady);
    // Where swaps do not wait for the display (no vsync, a virtual display, a minimised window),
    // frames wait for the display's next refresh themselves instead of spinning a core.
    const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(window.RefreshInterval()));
    Clock::time_point due = start;
    while (!view.QuitRequested()) {
        StepFrame(engine, frame);  // a stop signal ends the run here
        if (player) player->Step();
        if (seconds && std::chrono::duration<double>(Clock::now() - start).count() >= *seconds) break;
        due = std::max(due + interval, Clock::now() - interval);
        std::this_thread::sleep_until(due);
        frame = NextFrame(last);
    }
}
#endif

int PlayScript(Session& session, window::WindowView& view, const PlayOptions& play) {
    std::ifstream in(play.script);
    if (!in || std::filesystem::is_directory(play.script)) {
        std::cerr << "kiko play: cannot read " << play.script << ": "
                  << (in ? "it is a folder" : std::strerror(errno)) << '\n';
        return 1;
    }
    const std::filesystem::path shots =
        play.screenshot.empty() ? view.screenshotFolder : std::filesystem::path(play.screenshot).parent_path();
    Driver driver(session.GetEngine(), session.FrameSeconds(), std::cout);
    driver.onScreenshot = [&view, shots](const std::string& name) { view.Screenshot(shots / (name + ".png")); };
    driver.keepGoing = [&view] { return !view.QuitRequested(); };
    const DriverResult result = driver.Run(in);
    if (result.status != 0) std::cerr << "kiko play: " << result.message << '\n';
    return result.status;
}

// The default sound device, unless muted; without one the game plays on silently.
void OpenSound(Engine& engine, bool mute) {
    if (mute) {
        Log::Info("Sound: muted (--mute); the game plays silently");
        return;
    }
    try {
        std::unique_ptr<AudioOutput> output = OpenSdlAudioOutput();
        Log::Info("Sound: " + output->Describe());
        engine.Service<Audio>().Open(std::move(output));
    } catch (const AudioDeviceError& e) {
        Log::Warning(fmt::format("Sound: no audio device ({}); the game plays silently", e.what()));
    }
}

}  // namespace

void PressBackButton(Engine& engine) {
    if (PauseListener* pause = engine.FindObjectOfType<PauseListener>()) {
        engine.Guard([pause] { pause->Resume(); });
        return;
    }
    const GamePlayManager* manager = GamePlayManager::Instance.Get();
    if (!manager) return;
    for (const Ref<GameObject>& ref : {manager->PauseButton, manager->KickBoxingPause}) {
        GameObject* object = ref.Get();
        Button* button = object && object->ActiveInHierarchy() ? object->GetComponent<Button>() : nullptr;
        if (!button) continue;
        engine.Guard([button] { (void)button->Click(); });
        return;
    }
}

std::optional<std::pair<int, int>> ParseScreenSize(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto number = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size() || value < 1 || value > 16384) return std::nullopt;
        return value;
    };
    const std::optional<int> width = number(text.substr(0, x));
    const std::optional<int> height = number(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return std::pair{*width, *height};
}

int RunPlay(const Options& options, const PlayOptions& play) {
    std::optional<std::pair<int, int>> screen;
    if (!play.screen.empty() && !(screen = ParseScreenSize(play.screen))) {
        std::cerr << "kiko play: --screen " << play.screen << ": expected WIDTHxHEIGHT in pixels, such as 2400x1080\n";
        return 1;
    }
    // The window takes the screen's shape, 720 pixels high (at most 1600 wide); it may be resized.
    window::Window::Settings shape;
    if (screen) {
        shape.height = 720;
        shape.width = std::min(1600, screen->first * 720 / screen->second);
        if (shape.width == 1600) shape.height = screen->second * 1600 / screen->first;
    }
    std::unique_ptr<window::Window> window;
    try {
        window = std::make_unique<window::Window>(shape);
    } catch (const window::WindowError& e) {
        std::cerr << "kiko play: " << e.what() << "; `kiko story` plays the game without a window\n";
        return 1;
    }
    // The run's objects live on the heap: in the page the loop outlives this call's stack.
    const auto session = std::make_unique<Session>(options);
    Engine& engine = session->GetEngine();
    if (screen) Screen::SetSize(screen->first, screen->second);
    OpenSound(engine, play.mute);
    const auto view = std::make_unique<window::WindowView>(engine, *window, [&engine] { PressBackButton(engine); });
    // A fresh profile goes at exit, and its screenshots with it: they go to the current folder.
    if (options.fresh) view->screenshotFolder = std::filesystem::current_path();
    // A player at the desktop gets store pages in the browser; a script only has them logged.
    if (play.script.empty()) Application::SetOpensURLs(true);
    // A person at the desktop also sees the reminders that come due as desktop notifications.
    if (play.script.empty()) LocalNotifications::Current().ShowOnDesktop(Application::productName());
    std::unique_ptr<bot::Player> player;
    if (play.autoplay) {
        bot::PlayerSettings settings;
        settings.seed = options.seed.value_or(0);
        player = std::make_unique<bot::Player>(engine, std::move(settings));
    }
    const int status = play.script.empty() ? (PlayInRealTime(engine, *window, *view, play.seconds, player.get()), 0)
                                           : PlayScript(*session, *view, play);
    if (!play.screenshot.empty()) {
        try {
            view->Screenshot(play.screenshot);
        } catch (const std::exception& e) {
            std::cerr << "kiko play: " << e.what() << '\n';
            return status != 0 ? status : 1;
        }
    }
    if (!engine.DataErrors().empty() && status == 0) {
        std::cerr << "kiko: bad game data: " << engine.DataErrors().front() << '\n';
        return 3;
    }
    return status;
}

}  // namespace kiko::app
