// kiko: the game headless (story), the scenario driver (sim), the data check (check) and the
// window (play).
//
// Exit status: 0 done; 1 a bad option, an unreadable script, a failed line or a profile in use;
// 2 a malformed script line; 3 bad game data; 4 done, but progress could not be saved; 128 + N
// stopped by signal N (SIGINT, SIGTERM).

#include "ads/ConnectionManager.h"
#include "app/Driver.h"
#include "app/PlayWindow.h"
#include "app/Session.h"
#include "app/Stop.h"
#include "bot/Journey.h"
#include "bot/JourneyPage.h"
#include "platform/engine/Asset.h"
#include "platform/engine/DataCheck.h"
#include "game/MenuManager.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <utility>
#include <sstream>

#ifndef KIKO_ASSETS_DIR
#error "KIKO_ASSETS_DIR must name the shipped assets folder"
#endif

namespace {

// kiko play: in this program the window itself; in the headless one, the window's program beside
// it (which alone links the window, sound and notification libraries), run in its place with the
// same arguments.
int Play([[maybe_unused]] char** argv, [[maybe_unused]] const kiko::app::Options& options,
         [[maybe_unused]] const kiko::app::PlayOptions& play) {
#if defined(KIKO_HAS_WINDOW)
    return kiko::app::RunPlay(options, play);
#elif defined(KIKO_PLAY_PROGRAM)
    std::error_code ec;
    // On Linux this link names the running executable whatever the current folder is; argv[0] is
    // used only when the link cannot be read.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path program = (ec ? std::filesystem::path(argv[0]) : self).parent_path() / KIKO_PLAY_PROGRAM;
    // execv returns only on failure, so the lines below are the error path. No Session has been
    // opened in this process, so the profile's lock is left for the new program to take.
    execv(program.c_str(), argv);
    std::cerr << "kiko play: cannot run the window's program " << program.string() << ": " << std::strerror(errno)
              << " (cmake --build --preset default --target " KIKO_PLAY_PROGRAM " builds it)\n";
    return 1;
#else
    std::cerr << "kiko play: this kiko was built without the window; `kiko story` plays the game without one\n";
    return 1;
#endif
}

}  // namespace

namespace {

using kiko::app::Options;
using kiko::app::Session;

constexpr int kFailed = 1;
constexpr int kBadData = 3;

// A value that must be a number >= 0 (finite; `whole` also without a fraction), refused with the
// option's name and the value given.
CLI::Validator AtLeastZero(bool whole) {
    return CLI::Validator(
        [whole](std::string& value) -> std::string {
            double number = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
            const bool read = ec == std::errc{} && end == value.data() + value.size();
            // The whole text must be read as a finite number: 5s leaves a character over, and inf
            // parses but is refused here. 2.5 passes as a number yet fails when `whole` is set,
            // since its floor is 2. An empty result tells CLI11 that the value is accepted.
            if (read && number >= 0 && std::isfinite(number) && (!whole || number == std::floor(number))) return {};
            return fmt::format("must be a {} >= 0, not {}", whole ? "whole number" : "number", value);
        },
        whole ? "INT>=0" : "NUMBER>=0");
}

// The screenshot is written as PNG data, so its name says so.
const CLI::Validator kPngName(
    [](std::string& value) -> std::string {
        std::string extension = std::filesystem::path(value).extension().string();
        // The lambda takes an unsigned char because tolower is undefined for most negative values.
        // Shot.PNG passes; a name without an extension is refused, and so is a bare .png, whose
        // extension is empty.
        std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
        if (extension == ".png") return {};
        return fmt::format("writes a PNG image, so its file name ends in .png, not {}", value);
    },
    "FILE.png");

// --network's words, read as the mode's number.
const CLI::Validator kNetworkMode(
    [](std::string& value) -> std::string {
        using kiko::app::NetworkMode;
        for (const auto& [name, mode] : {std::pair{"host", NetworkMode::Host}, std::pair{"local", NetworkMode::Local},
                                         std::pair{"offline", NetworkMode::Offline}})
            if (value == name) {
                // A transform runs before the value is converted, so local becomes 1 here and then
                // fills the enum field. The number comes from the enum itself and so follows a
                // change of its order.
                value = std::to_string(static_cast<int>(mode));
                return {};
            }
        return fmt::format("must be host, local or offline, not {}", value);
    },
    "host|local|offline");

void AddDataOptions(CLI::App& command, Options& options) {
    command.add_option("--overlay", options.overlays, "A folder whose resources and settings shadow the shipped ones");
    command.add_option("--assets", options.assets, "The shipped assets folder")->capture_default_str();
}

void AddCommonOptions(CLI::App& command, Options& options) {
    command.add_option("--profile", options.profile, "The player's profile folder (default $XDG_DATA_HOME/kiko)");
    command.add_flag("--fresh", options.fresh, "Use a new temporary profile, removed at exit");
    AddDataOptions(command, options);
    command.add_option("--device", options.device, "A device profile (JSON) overriding what the host reports");
    command.add_option("--seed", options.seed, "Seed of the game's random numbers")->check(AtLeastZero(true));
    command.add_option("--frame-rate", options.frameRate, "Frames per second of the virtual clock")->capture_default_str();
    command
        .add_option("--network", options.network,
                    "The internet the game meets: host (the probe asks the real websites), local (a server on "
                    "127.0.0.1 answers it, so ads show without internet) or offline (nothing answers, no ad loads)")
        ->transform(kNetworkMode)
        ->default_str("host");
}

struct StoryOptions {
    double seconds = 3600;
    std::string policy = "good";
    std::string ads = "watch";
    std::string levels;
    std::string report;
};

// Plays one journey and reports it. Options comes by value because the choice of a fresh profile
// below changes it. Bad words are refused before the Session exists, so they touch no profile; the
// range of the levels can be checked only afterwards, against the menu of the started game.
int RunStory(Options options, const StoryOptions& story) {
    const double seconds = story.seconds;
    // Without --seed the player's own generator starts from 0, so its random choices draw the same
    // sequence in each run.
    std::optional<kiko::bot::PlayerSettings> settings =
        kiko::bot::ParseSettings(story.policy, story.ads, story.levels, options.seed.value_or(0), std::cerr);
    if (!settings) return kFailed;
    // The journey starts from the beginning: on a profile of its own unless one is named.
    if (options.profile.empty()) options.fresh = true;
    Session session(options);
    kiko::Engine& engine = session.GetEngine();
    // No menu instance counts as zero levels, so a list of levels is then refused.
    const int levelCount = kiko::MenuManager::Instance ? static_cast<int>(kiko::MenuManager::Instance->Levels.size()) : 0;
    // ParseLevels returns the list sorted, so testing the last index covers them all: with 20
    // levels, 0,19 passes and 0,20 does not.
    if (!settings->levels.empty() && settings->levels.back() >= levelCount) {
        std::cerr << fmt::format("kiko: --levels: the game has levels 0 to {}, not {}\n", levelCount - 1,
                                 settings->levels.back());
        return kFailed;
    }
    kiko::bot::Player player(engine, *std::move(settings));
    kiko::bot::JourneyTrace trace;
    const bool tracing = !story.report.empty();
    // On a terminal, a line for each level passed.
    const int status = kiko::bot::PlayJourney(
        engine, player, seconds,
        [&] {
            // The trace is called before the frame changes the engine's state. StepFrame may throw
            // Stopped, which leaves PlayJourney and this function at once: the Session's
            // destructor runs, but neither the summary nor the page is written.
            if (tracing) trace.BeforeFrame(engine, player.Report());
            kiko::app::StepFrame(engine, session.FrameSeconds());
        },
        std::cout, std::cerr, isatty(STDERR_FILENO) == 1 ? &std::cerr : nullptr);
    // Error level holds the game's own information lines as well as faults, so the count says so.
    std::cout << fmt::format("story: {:.1f} s in {} frames; scene {} {}; {} log lines, {} warnings, {} game error lines\n",
                             engine.GetClock().realtime, engine.GetClock().frameCount, engine.ActiveSceneIndex(),
                             engine.ActiveSceneName(), kiko::Log::Written(), kiko::Log::Count(kiko::LogLevel::Warning),
                             kiko::Log::Count(kiko::LogLevel::Error));
    // Data errors gathered during play outrank the journey's status: even a finished story returns
    // 3, and no page is written.
    if (!engine.DataErrors().empty()) {
        std::cerr << "kiko: bad game data: " << engine.DataErrors().front() << '\n';
        return kBadData;
    }
    // A stuck journey still gets its page, as its status is returned only afterwards; a page that
    // cannot be written makes the result 1.
    if (tracing) {
        trace.End(engine, player.Report());
        std::string error;
        if (!kiko::bot::WriteJourneyPage(story.report, player.Report(), trace, error)) {
            std::cerr << "kiko story: " << error << '\n';
            return kFailed;
        }
    }
    return status;
}

// Builds a bare Engine from the data folders, without a Session, so no profile is prepared or
// locked. The success line is reached only when CheckGameData returns; a DataError goes up to
// main, which exits with 3.
int RunCheck(const Options& options) {
    kiko::Engine engine(kiko::app::DataConfig(options));
    const kiko::DataCheckReport report = kiko::CheckGameData(engine);
    std::cout << fmt::format("kiko check: the build list's {} scenes, {} templates and {} settings files are sound\n",
                             report.scenes, report.templates, report.dataFiles);
    return 0;
}

// The script's text, read before the game starts; nothing when it cannot be read.
std::optional<std::string> ReadScript(const std::string& script) {
    std::stringstream text;
    if (script == "-") {
        // Reads to the end of the input. A stop signal interrupts a blocking read, so the text may
        // be partial; RunSim checks for the signal before using it.
        text << std::cin.rdbuf();
        return text.str();
    }
    std::error_code ec;
    // Tested first because opening a folder as a stream can succeed on Linux and fail only on
    // reading, which would look like an empty script.
    if (std::filesystem::is_directory(script, ec)) {
        std::cerr << "kiko sim: cannot read " << script << ": it is a folder\n";
        return std::nullopt;
    }
    std::ifstream file(script, std::ios::binary);
    if (!file) {
        std::cerr << "kiko sim: cannot read " << script << ": " << std::strerror(errno) << '\n';
        return std::nullopt;
    }
    text << file.rdbuf();
    return text.str();
}

// A script whose header names a probe setting ("# probe: working") expects the internet probe on
// the local server of kiko_scenario; run bare, the probe would ask the public addresses instead.
bool NeedsLocalProbe(const std::string& text) {
    std::istringstream in(text);
    // Only the unbroken run of # lines at the top counts as the header: a blank line or a command
    // ends it, and a probe line further down is ignored.
    for (std::string line; std::getline(in, line) && line.starts_with('#');)
        if (line.starts_with("# probe:")) return true;
    return false;
}

// RunSim calls this once the Session exists, because the Session's overlays may have replaced the
// shipped settings. Missing settings count as not local, an empty list of sites as local. The
// colon that ends each prefix demands a port, so a loopback address without one does not count.
bool ProbeIsLocal() {
    const auto settings = kiko::Asset<kiko::QuonInternetAvailability::WebsiteSettings>::Load(
        "Resources/WebsiteSettingsData");
    if (!settings) return false;
    for (const std::string& url : settings->websitesToPing)
        if (!url.starts_with("http://127.0.0.1:") && !url.starts_with("http://localhost:")) return false;
    return true;
}

// Reads the script before opening the Session, so that an unreadable one leaves the profile alone,
// then hands the Driver the text from memory. The Driver's own status becomes the result, with its
// message on standard error when it is not 0.
int RunSim(const Options& options, const std::string& script) {
    const std::optional<std::string> text = ReadScript(script);
    // Comes before the test of the text: an interrupted read must end the run as stopped, not as
    // an unreadable or shortened script.
    kiko::app::ThrowIfStopped();
    if (!text) return kFailed;
    Session session(options);
    if (NeedsLocalProbe(*text) && !ProbeIsLocal()) {
        std::cerr << "kiko sim: " << script
                  << " needs the internet probe on a local server (its header says \"# probe: ...\"): run it with "
                     "kiko_scenario KIKO ASSETS SCRIPT [OVERLAY] (see docs/scenarios.md)\n";
        return kFailed;
    }
    std::istringstream in(*text);
    kiko::app::Driver driver(session.GetEngine(), session.FrameSeconds(), std::cout);
    const kiko::app::DriverResult result = driver.Run(in);
    if (result.status != 0) std::cerr << "kiko sim: " << result.message << '\n';
    return result.status;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"kiko: a story game with twenty activities"};
    // Exactly one subcommand must be given. The dispatch below relies on this when it takes story
    // as the remaining case, and so do the subcommands that share one Options object.
    app.require_subcommand(1);
    Options options;
    // Set before the options are added, because capture_default_str copies the value held at that
    // moment into the help text.
    options.assets = KIKO_ASSETS_DIR;

    StoryOptions storyOptions;
    CLI::App* story = app.add_subcommand("story", "The built-in player plays the story headless and reports");
    AddCommonOptions(*story, options);
    story->add_option("--seconds", storyOptions.seconds, "The longest run, in seconds of the real clock")
        ->capture_default_str()
        ->check(AtLeastZero(false));
    story->add_option("--policy", storyOptions.policy, "The player's choices: good, random or bad")->capture_default_str();
    story->add_option("--ads", storyOptions.ads, "What the player does with ads: watch, close-early or fail")
        ->capture_default_str();
    story->add_option("--levels", storyOptions.levels,
                      "The level indices to play (such as 0,10-12); the others are skipped (default: all)");
    story->add_option("--report", storyOptions.report,
                      "Also write a page (HTML with SVG charts) of the levels, the frame times and the coins and ads");

    kiko::app::PlayOptions playOptions;
    CLI::App* play = app.add_subcommand("play", "Play the game in a window with keyboard and mouse");
    AddCommonOptions(*play, options);
    play->add_option("--seconds", playOptions.seconds, "Quit after this many real seconds (default: when the window closes)")
        ->check(AtLeastZero(false));
    CLI::Option* playScript = play->add_option("--script", playOptions.script, "Run a scenario script in the window");
    play->add_option("--screenshot", playOptions.screenshot, "Write the last frame to this PNG file")->check(kPngName);
    play->add_option("--screen", playOptions.screen, "The phone's screen in pixels, such as 2400x1080 (default: the device profile's)");
    play->add_flag("--autoplay", playOptions.autoplay, "The built-in player plays (as kiko story does)")
        ->excludes(playScript);
    play->add_flag("--mute", playOptions.mute, "Open no sound device: the game plays silently");

    std::string script;
    CLI::App* sim = app.add_subcommand("sim", "Run a scenario script (- for standard input)");
    AddCommonOptions(*sim, options);
    sim->add_flag("--quiet", options.quiet, "Keep the log off standard error (prints and failures only)");
    sim->add_option("script", script, "The script file, or - for standard input")->required();
    std::int64_t killFrame = 0;
    sim->add_option("--kill-after-frame", killFrame, "End with SIGKILL after this many frames, as a crash would")
        ->check(CLI::PositiveNumber);

    CLI::App* check = app.add_subcommand("check", "Read and check every scene, template and settings file");
    AddDataOptions(*check, options);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help requests are ParseErrors in CLI11 too, so they are caught ahead of the general
        // case; exit prints the help and gives 0.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        std::replace(message.begin(), message.end(), '\n', ' ');
        std::cerr << "kiko: " << message << " (kiko --help lists the options)\n";
        return kFailed;
    }
    // From here SIGINT and SIGTERM no longer end the process by themselves but wait for a check,
    // so the handlers must be in place before a script is read or a frame is run.
    kiko::app::CatchStopSignals();
    kiko::app::KillAfterFrame(killFrame);
    try {
        const int status = *sim ? RunSim(options, script) : *check ? RunCheck(options)
                           : *play  ? Play(argv, options, playOptions)
                                    : RunStory(options, storyOptions);
        // A signal that came when no frame was left to run still ends the run as stopped.
        if (const int signal = kiko::app::StopSignal()) return 128 + signal;
        // The Session that a Run function opened has been destroyed by now, so ExitStatus can tell
        // whether its closing failed to save. A status of 0 may become 4; a failure keeps its own
        // number.
        return kiko::app::ExitStatus(status);
    } catch (const kiko::app::Stopped& stop) {
        // SIGINT, number 2, gives 130 and SIGTERM, number 15, gives 143. Unwinding to this point
        // has already run the Session's destructor.
        return 128 + stop.signal;
    } catch (const kiko::DataError& e) {
        // Handled ahead of the general case so that bad data exits with 3 and not 1.
        std::cerr << "kiko: bad game data: " << e.what() << '\n';
        return kBadData;
    } catch (const std::exception& e) {
        std::cerr << "kiko: " << e.what() << '\n';
        return kFailed;
    }
}
