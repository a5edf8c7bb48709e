// The kiko program as its users meet it: exit statuses and the one line that says why, bad game
// data found before the first frame, and a stop signal that leaves no fresh profile behind.

#include "KikoProcess.h"
#include "TestEngine.h"

#include <gmock/gmock.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace kiko {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using test::Outcome;

// Runs kiko with `args`, its output in files of `dir`; `tmp` (when set) is its TMPDIR. With a
// `whileRunning`, the call gets the process id once kiko has started.
Outcome RunKiko(const std::vector<std::string>& args, const std::filesystem::path& dir,
                const std::filesystem::path& tmp = {}, const std::function<void(pid_t)>& whileRunning = {}) {
    // The environment list stays empty when `tmp` is empty, so no TMPDIR entry is handed on. An
    // entry "TMPDIR=" with nothing after it would be a setting of its own, not the absence of one.
    return test::RunKiko(KIKO_BIN, args, dir, tmp.empty() ? std::vector<std::string>{} : std::vector{"TMPDIR=" + tmp.string()},
                         whileRunning);
}

// Counts overlapping matches too, because each search resumes one character after the last match:
// "aa" is found twice in "aaa". The tests compare the result with 1 where a message must be there
// and must not be repeated, which a plain substring match cannot tell apart.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// One run of the program and what it must answer. `name` becomes the suffix of the test's name, so
// it has to be unique in the list and made of letters, digits and underscores, as GoogleTest
// requires.
struct Case {
    const char* name;
    std::vector<std::string> args;  // "{dir}" stands for the case's folder
    std::vector<std::pair<std::string, std::string>> files;  // written under the case's folder
    int status;
    const char* message;  // in standard error (standard output for status 0)
};

class ExitStatus : public ::testing::TestWithParam<Case> {};

// Lays out the case's files, fills the folder into its arguments, runs kiko once and looks for the
// message in the stream that belongs to the expected status. Each case has its own temporary
// folder, so no overlay or script of one case is seen by another.
TEST_P(ExitStatus, SaysWhyInOneLine) {
    const Case& c = GetParam();
    const test::TempDir dir;
    // The files must be there before the run, since the arguments name them or the overlay folder
    // that holds them.
    for (const auto& [file, text] : c.files) dir.Write(file, text);
    std::vector<std::string> args;
    // A copy of each argument, because the parameter is const and the placeholder is replaced in
    // place.
    for (std::string arg : c.args) {
        // Replaces the first "{dir}" only, so an argument can hold one at most; 5 is the
        // placeholder's length. In "--overlay={dir}/overlay" it is found at 10, and the text on
        // both sides of it is kept.
        if (const auto at = arg.find("{dir}"); at != std::string::npos) arg.replace(at, 5, dir.Path().string());
        args.push_back(arg);
    }
    const Outcome outcome = RunKiko(args, dir.Path());
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    // Both branches are strings of the const `outcome`, so this refers to one of them without a
    // copy and stays valid as long as `outcome` does.
    const std::string& shown = c.status == 0 ? outcome.out : outcome.err;
    // Exactly once: an error that is both logged and printed to the same stream would count 2 and
    // fail.
    EXPECT_EQ(Occurrences(shown, c.message), 1u) << shown;
    // Status 3 is what the cases expect for bad data files. The other statuses are held only to
    // their message occurring once, not to a single line of output.
    if (c.status == 3) {
        // Found before the first frame, and printed once without the JSON library's ids.
        EXPECT_EQ(Occurrences(outcome.err, "\n"), 1u) << outcome.err;
        // The library's own exception texts start with an id such as
        // [json.exception.parse_error.101], which says nothing to a player or a level author.
        EXPECT_THAT(outcome.err, Not(HasSubstr("json.exception")));
    }
}

// Cases that write files under overlay/ pass this option so that kiko reads them; the test body
// fills in the folder.
const std::string kOverlay = "--overlay={dir}/overlay";

// Status 1 goes with wrong options, unreadable scripts and failed expectations, 2 with a script
// line that cannot be parsed, 3 with bad data, 0 with a check that passes. Positions inside a JSON
// file count from 0, so /scenes/2 is the third name, "Nowhere". Column numbers count from 1: the
// text `{ "name": ` has 10 characters, so the missing value is reported at column 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitStatus,
    ::testing::Values(
        Case{"UnknownOption", {"story", "--bogus"}, {}, 1, "kiko: The following argument was not expected: --bogus"},
        Case{"NoScript", {"sim"}, {}, 1, "kiko: script is required"},
        Case{"NoCommand", {}, {}, 1, "kiko: A subcommand is required"},
        Case{"BadValue", {"story", "--seed", "many"}, {}, 1, "kiko: "},
        Case{"NegativeSeconds", {"story", "--fresh", "--seconds", "-1"}, {}, 1, "--seconds: must be a number >= 0, not -1"},
        Case{"InfiniteSeconds", {"story", "--fresh", "--seconds", "inf"}, {}, 1, "--seconds: must be a number >= 0"},
        Case{"NegativePlaySeconds", {"play", "--fresh", "--seconds", "-5"}, {}, 1, "--seconds: must be a number >= 0, not -5"},
        Case{"NegativeSeed", {"play", "--fresh", "--seed", "-3"}, {}, 1, "--seed: must be a whole number >= 0, not -3"},
        Case{"BadNetwork", {"sim", "--fresh", "--network", "wifi", "-"}, {}, 1,
             "--network: must be host, local or offline, not wifi"},
        Case{"ScreenshotNotPng", {"play", "--fresh", "--screenshot", "x.jpg"}, {}, 1,
             "--screenshot: writes a PNG image, so its file name ends in .png, not x.jpg"},
        Case{"MissingScript", {"sim", "--fresh", "{dir}/none.kiko"}, {}, 1, "none.kiko: No such file or directory"},
        Case{"FolderAsScript", {"sim", "--fresh", "{dir}"}, {}, 1, "kiko sim: cannot read "},
        Case{"MalformedLine", {"sim", "--fresh", "--quiet", "{dir}/s.kiko"}, {{"s.kiko", "run 1\njump\n"}}, 2,
             "kiko sim: line 2: jump: unknown command"},
        Case{"FailedExpect", {"sim", "--fresh", "--quiet", "{dir}/s.kiko"}, {{"s.kiko", "expect log never said\n"}}, 1,
             "line 1: expect log never said: no log line contains"},
        Case{"ProbeScriptRunBare", {"sim", "--fresh", "--quiet", "{dir}/s.kiko"}, {{"s.kiko", "# probe: working\nrun 1\n"}},
             1, "needs the internet probe on a local server"},
        Case{"NoBuildList", {"check", "--assets", "{dir}"}, {}, 3, "Scenes/BuildList.json: no such file"},
        Case{"EmptyBuildList", {"story", "--fresh", kOverlay}, {{"overlay/Scenes/BuildList.json", R"({ "scenes": [] })"}}, 3,
             "BuildList.json: /scenes: the build list names no scene"},
        Case{"BuildListNamesAMissingScene", {"story", "--fresh", kOverlay},
             {{"overlay/Scenes/BuildList.json", R"({ "scenes": ["Loading", "MainMenu", "Nowhere"] })"}}, 3,
             "BuildList.json: /scenes/2: expected the name of a scene with a file Scenes/Nowhere.json"},
        Case{"TemplateNotValidJson", {"sim", "--fresh", kOverlay, "{dir}/s.kiko"},
             {{"s.kiko", "run 1\n"}, {"overlay/Resources/Menus/Settings.json", R"({ "name": )"}}, 3,
             "Settings.json: not valid JSON: parse error at line 1, column 11"},
        Case{"TemplateWithAWrongField", {"check", kOverlay},
             {{"overlay/Resources/Levels/Level7.json", R"({ "components": [ { "type": "Text", "txet": "x" } ] })"}}, 3,
             "Level7.json: /components/0/txet: Text has no field 'txet'"},
        Case{"LevelLackingAReference", {"check", kOverlay},
             {{"overlay/Resources/Levels/Level10.json", R"({ "components": [ { "type": "Level10" } ] })"}}, 3,
             "Level10.json: /components/0/LevelEndCutScene: a reference for LevelEndCutScene, which the level uses"},
        Case{"LevelCatalogueNamesAMissingTemplate", {"story", "--fresh", kOverlay},
             {{"overlay/Settings/LevelCatalogue.json",
               R"({ "levels": [ { "template": "Level1", "startPoint": "StartPoint0" },
                                { "template": "Level21", "startPoint": "StartPoint1" } ] })"}},
             3, "LevelCatalogue.json: /levels/1/template: expected the name of a level template "
                "Resources/Levels/<name>.json, found \"Level21\""},
        Case{"LevelCatalogueNamesAMissingStartPoint", {"check", kOverlay},
             {{"overlay/Settings/LevelCatalogue.json",
               R"({ "levels": [ { "template": "Level1", "startPoint": "StartPoint99" } ] })"}},
             3, "LevelCatalogue.json: /levels/0/startPoint: expected the name of a start point in "
                "Resources/World/StartPoints.json, found \"StartPoint99\""},
        Case{"RemoteConfigDefaultsNotAnObject", {"story", "--fresh", kOverlay},
             {{"overlay/RemoteConfig/Defaults.json", "[1, 2]"}}, 3,
             "Defaults.json: /: expected a JSON object of remote keys, found [1,2]"},
        Case{"DeviceSettingsWithAnUnknownPlatform", {"check", kOverlay},
             {{"overlay/Resources/RemoteDeviceSettings.json",
               R"({ "components": [ { "type": "DeviceSettingsManager", "deviceSettings": { "platform": "Windows" } } ] })"}},
             3, "RemoteDeviceSettings.json: /components/0/deviceSettings/platform: expected one of Android or Ios"},
        Case{"WebsiteListNotAList", {"story", "--fresh", kOverlay},
             {{"overlay/Resources/WebsiteSettingsData.json", R"({ "websitesToPing": "http://x" })"}}, 3,
             "WebsiteSettingsData.json: /websitesToPing: expected an array"},
        Case{"BadDeviceProfile", {"story", "--fresh", "--seconds", "0", "--device", KIKO_CLI_DIR "/bad_device.json"}, {}, 3,
             "bad_device.json: /bad: DeviceProfile has no field 'bad'"},
        Case{"SoundData", {"check"}, {}, 0, "kiko check: the build list's 3 scenes"}),
    [](const auto& test) { return std::string(test.param.name); });

// A run stopped by SIGINT or SIGTERM closes its fresh profile, removes it and exits 128 + N.
TEST(StopSignal, RemovesTheFreshProfile) {
    // Each signal gets a new folder, so the second run also starts with an empty TMPDIR.
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const test::TempDir dir;
        // Long enough to be still running when the signal comes; a script that finished first
        // would exit with its own status.
        dir.Write("s.kiko", "run 100000\n");
        const std::filesystem::path tmp = dir.Path() / "tmp";
        // Created here because `is_empty` throws on a path that does not exist. The script and the
        // output files lie beside it, so whatever appears inside comes from the run.
        std::filesystem::create_directories(tmp);
        bool started = false;
        const Outcome outcome = RunKiko({"sim", "--fresh", "--quiet", (dir.Path() / "s.kiko").string()}, dir.Path(), tmp,
                                        [&](pid_t pid) {
                                            // Waits (a few seconds at most) for the profile to exist.
                                            for (int i = 0; i < 1000 && !started; ++i) {
                                                // The first entry in TMPDIR is the sign that the run
                                                // has begun to make its profile; a signal sent
                                                // earlier would leave nothing to remove.
                                                started = !std::filesystem::is_empty(tmp);
                                                // 1000 waits of 5 ms bound the loop at about 5 s.
                                                if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                            }
                                            // Sent even if the wait ran out, as the script would
                                            // otherwise run on.
                                            kill(pid, signal);
                                        });
        // Without this, a run that made no profile at all would pass the check for an empty folder
        // below.
        EXPECT_TRUE(started);
        // 130 for SIGINT (2) and 143 for SIGTERM (15). The test helper reports a process killed by
        // a signal in the same way, so the empty folder, not this status, shows that the cleanup
        // ran.
        EXPECT_EQ(outcome.status, 128 + signal) << outcome.err;
        EXPECT_TRUE(std::filesystem::is_empty(tmp));
    }
}

// The story starts from the beginning on a temporary profile of its own, removed at exit, unless
// --profile names one.
TEST(Story, PlaysOnAFreshProfileUnlessOneIsNamed) {
    const test::TempDir dir;
    const std::filesystem::path tmp = dir.Path() / "tmp";
    std::filesystem::create_directories(tmp);
    // Both places are redirected into the test's folder, which keeps the run away from the real
    // user's data. The data folder is deliberately not created, so its mere existence afterwards
    // would show that the run used it.
    const std::vector<std::string> env{"XDG_DATA_HOME=" + (dir.Path() / "data").string(), "TMPDIR=" + tmp.string()};
    Outcome outcome = test::RunKiko(KIKO_BIN, {"story", "--seconds", "0"}, dir.Path(), env);
    EXPECT_EQ(outcome.status, 1) << outcome.err;  // out of time at once
    // The closing summary is printed even by a run that ends at once. The text starts after the
    // number of warnings, which is left open, while the game error lines must be 0.
    EXPECT_THAT(outcome.out, HasSubstr(" warnings, 0 game error lines\n"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data")) << "the default profile is left alone";
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "the fresh profile is removed";
    // The same command and environment with only --profile added, so the different outcome is due
    // to that option.
    outcome = test::RunKiko(KIKO_BIN, {"story", "--seconds", "0", "--profile", (dir.Path() / "mine").string()}, dir.Path(), env);
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    // Looked for after the program has exited: a named profile stays, unlike the temporary one.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / "mine" / "prefs.db"));
}

// Offline, the probe gets no answer and every ad load fails with the network's error, so no
// app-open ad shows at start; with the local server answering the probe, it shows. Neither leaves
// its overlay or server behind.
TEST(Network, TheAppOpenAdAtStartShowsOnlyWhenTheProbeIsAnswered) {
    struct NetworkCase {
        const char* mode;
        std::string script;
    };
    // Shared by both modes, so they differ only in the network and in what the log must say.
    const std::string start = "run 3.1\nrun 9\n";
    // The checks are in the scripts themselves: a failed expect line makes kiko sim exit with 1,
    // so status 0 below means that each expected line was logged and each `nolog` line was not.
    for (const NetworkCase& c : std::vector<NetworkCase>{
             {"offline", start + "expect log ------No Internet Available------\n"
                                 "expect log Failed to load AOA tier 1 - id: kiko/app-open/tier-1. Reason: Network Error\n"
                                 "expect nolog LoadAppOpenAd show\nexpect nolog Received paid event\n"},
             {"local", start + "expect log ------Internet Available------\nexpect log LoadAppOpenAd show\n"
                               "expect log Received paid event. (currency: USD\n"}}) {
        SCOPED_TRACE(c.mode);
        const test::TempDir dir;
        dir.Write("s.kiko", c.script);
        // A TMPDIR for this run alone, so that anything the run leaves in it is seen at the end.
        const std::filesystem::path tmp = dir.Path() / "tmp";
        std::filesystem::create_directories(tmp);
        const Outcome outcome =
            RunKiko({"sim", "--fresh", "--quiet", "--network", c.mode, (dir.Path() / "s.kiko").string()}, dir.Path(), tmp);
        EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
        EXPECT_TRUE(std::filesystem::is_empty(tmp));
    }
}

}  // namespace
}  // namespace kiko
