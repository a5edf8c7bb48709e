// kiko: the game headless (story), the scenario driver (sim) and the window (play).

#include "app/Driver.h"
#include "app/PlayWindow.h"
#include "app/Session.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <fstream>
#include <iostream>

#ifndef KIKO_ASSETS_DIR
#error "KIKO_ASSETS_DIR must name the shipped assets folder"
#endif

#ifndef KIKO_HAS_WINDOW
// Built without the window (KIKO_WINDOW off): play says so.
namespace kiko::app {

int RunPlay(const Options& /*options*/, const PlayOptions& /*play*/) {
    std::cerr << "kiko play: this kiko was built without the window; `kiko story` plays the game without one\n";
    return 1;
}

}  // namespace kiko::app

#endif

namespace {

using kiko::app::Options;
using kiko::app::Session;

constexpr int kBadData = 3;

void AddCommonOptions(CLI::App& command, Options& options) {
    command.add_option("--profile", options.profile, "The player's profile folder (default $XDG_DATA_HOME/kiko)");
    command.add_flag("--fresh", options.fresh, "Use a new temporary profile, removed at exit");
    command.add_option("--overlay", options.overlays, "A folder whose resources and settings shadow the shipped ones");
    command.add_option("--assets", options.assets, "The shipped assets folder")->capture_default_str();
    command.add_option("--device", options.device, "A device profile (JSON) overriding what the host reports");
    command.add_option("--seed", options.seed, "Seed of the game's random numbers");
    command.add_option("--frame-rate", options.frameRate, "Frames per second of the virtual clock")->capture_default_str();
}

int RunStory(const Options& options, double seconds) {
    Session session(options);
    kiko::Engine& engine = session.GetEngine();
    engine.RunFor(seconds, session.FrameSeconds());
    std::size_t warnings = 0;
    std::size_t errors = 0;
    for (const kiko::LogEntry& e : kiko::Log::Captured()) {
        warnings += e.level == kiko::LogLevel::Warning;
        errors += e.level == kiko::LogLevel::Error;
    }
    std::cout << fmt::format("story: {:.1f} s in {} frames; scene {} {}; {} log lines, {} warnings, {} errors\n",
                             engine.GetClock().realtime, engine.GetClock().frameCount, engine.ActiveSceneIndex(),
                             engine.ActiveSceneName(), kiko::Log::Captured().size(), warnings, errors);
    if (!engine.DataErrors().empty()) {
        std::cerr << "kiko: bad game data: " << engine.DataErrors().front() << '\n';
        return kBadData;
    }
    return 0;
}


int RunSim(const Options& options, const std::string& script) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (script != "-") {
        file.open(script);
        if (!file) {
            std::cerr << "kiko sim: cannot read " << script << '\n';
            return 2;
        }
        in = &file;
    }
    Session session(options);
    kiko::app::Driver driver(session.GetEngine(), session.FrameSeconds(), std::cout);
    const kiko::app::DriverResult result = driver.Run(*in);
    if (result.status != 0) std::cerr << "kiko sim: " << result.message << '\n';
    return result.status;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"kiko: a story game with twenty activities"};
    app.require_subcommand(1);
    Options options;
    options.assets = KIKO_ASSETS_DIR;

    double storySeconds = 20;
    CLI::App* story = app.add_subcommand("story", "Play the game headless and print its log");
    AddCommonOptions(*story, options);
    story->add_option("--seconds", storySeconds, "How long to play, in seconds of game clock")->capture_default_str();

    kiko::app::PlayOptions playOptions;
    CLI::App* play = app.add_subcommand("play", "Play the game in a window with keyboard and mouse");
    AddCommonOptions(*play, options);
    play->add_option("--seconds", playOptions.seconds, "Quit after this many real seconds (default: when the window closes)");
    play->add_option("--script", playOptions.script, "Run a scenario script in the window");
    play->add_option("--screenshot", playOptions.screenshot, "Write the last frame to this PNG file");

    std::string script;
    CLI::App* sim = app.add_subcommand("sim", "Run a scenario script (- for standard input)");
    AddCommonOptions(*sim, options);
    sim->add_option("script", script, "The script file, or - for standard input")->required();

    CLI11_PARSE(app, argc, argv);
    try {
        if (*sim) return RunSim(options, script);
        if (*play) return kiko::app::RunPlay(options, playOptions);
        return RunStory(options, storySeconds);
    } catch (const kiko::DataError& e) {
        std::cerr << "kiko: bad game data: " << e.what() << '\n';
        return kBadData;
    } catch (const std::exception& e) {
        std::cerr << "kiko: " << e.what() << '\n';
        return 1;
    }
}
