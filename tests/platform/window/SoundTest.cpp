// What a player hears, recorded: `kiko play --script sound.kiko` under Xvfb with SDL's disk audio
// driver writes every mixed sample to a file, and each `print audio` of the script says how many
// frames had been mixed by then. Between those marks the recording is measured: the menu music,
// the music switch, a button's click, the typing sound's switch and a full-screen ad.

#include "KikoProcess.h"
#include "app/LocalServer.h"
#include "TestEngine.h"

#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <regex>

#ifndef KIKO_BINARY
#error "KIKO_BINARY must name the kiko program"
#endif
#ifndef KIKO_SOUND_SCRIPT
#error "KIKO_SOUND_SCRIPT must name the script"
#endif

namespace kiko {
namespace {

constexpr double kSilent = 1e-4;  // RMS: nothing but rounding
constexpr double kHeard = 0.02;   // RMS: plainly audible

// Interleaved stereo floats as the disk driver wrote them.
struct Recording {
    int rate = 0;
    std::vector<float> samples;

    [[nodiscard]] std::int64_t Frames() const { return static_cast<std::int64_t>(samples.size() / 2); }
    [[nodiscard]] std::int64_t At(std::int64_t mark, double seconds) const {
        return mark + static_cast<std::int64_t>(std::llround(seconds * rate));
    }
    // RMS of both channels over frames [from, to).
    [[nodiscard]] double Rms(std::int64_t from, std::int64_t to) const {
        double sum = 0;
        for (std::int64_t i = 2 * from; i < 2 * to; ++i) sum += samples[static_cast<std::size_t>(i)] * samples[static_cast<std::size_t>(i)];
        return std::sqrt(sum / static_cast<double>(std::max<std::int64_t>(1, 2 * (to - from))));
    }
    // Seconds from `mark` to the first sample above `level`, or -1.
    [[nodiscard]] double Onset(std::int64_t mark, float level) const {
        for (std::int64_t i = 2 * mark; i < static_cast<std::int64_t>(samples.size()); ++i)
            if (std::abs(samples[static_cast<std::size_t>(i)]) > level) return static_cast<double>(i / 2 - mark) / rate;
        return -1;
    }
};

TEST(Sound, TheRecordedGameFollowsItsSwitchesItsButtonsAndItsAds) {
    test::TempDir dir;
    // The ad controller's internet probe answers from here; nothing leaves the machine.
    app::LocalServer probe(204);
    dir.Write("overlay/Resources/WebsiteSettingsData.json", R"({"websitesToPing": [")" + probe.Url() + R"("]})");
    const std::filesystem::path raw = dir.Path() / "sound.raw";
    const test::Outcome run =
        test::RunKiko(KIKO_BINARY, {"play", "--fresh", "--seed", "1", "--overlay", (dir.Path() / "overlay").string(), "--script", KIKO_SOUND_SCRIPT},
                      dir.Path(), {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw.string()});
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    Recording rec;
    std::vector<std::int64_t> marks;
    const std::regex line(R"(audio output: disk driver, (\d+) Hz, 2 channels, \d+-frame buffer, (\d+) frames mixed)");
    std::istringstream out(run.out);
    for (std::string text; std::getline(out, text);) {
        std::smatch m;
        if (!std::regex_search(text, m, line)) continue;
        rec.rate = std::stoi(m[1]);
        marks.push_back(std::stoll(m[2]));
    }
    ASSERT_EQ(marks.size(), 15u) << run.out;
    std::ifstream file(raw, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    rec.samples.resize(bytes.size() / sizeof(float));
    std::memcpy(rec.samples.data(), bytes.data(), rec.samples.size() * sizeof(float));
    ASSERT_GE(rec.Frames(), marks.back()) << "the file holds every frame mixed";

    EXPECT_GT(rec.Rms(marks[0], marks[1]), 0.05) << "the main menu's music";
    EXPECT_LT(rec.Rms(rec.At(marks[2], 0.1), marks[3]), kSilent) << "music off: silent within 0.1 s";
    EXPECT_GT(rec.Rms(rec.At(marks[3], 0.1), marks[4]), 0.05) << "music on again";
    EXPECT_LT(rec.Rms(rec.At(marks[5], -0.3), marks[5]), kSilent) << "no music, no sound: silence";
    const double click = rec.Onset(marks[5], 0.01f);
    EXPECT_GE(click, 0) << "switching sound on clicks";
    EXPECT_LE(click, 0.05) << "within 50 ms of the press";
    EXPECT_LT(rec.Rms(marks[7], marks[8]), kSilent) << "the story types silently with typing sounds off";
    EXPECT_GT(rec.Rms(marks[9], marks[10]), kHeard) << "and is heard with them on";
    EXPECT_LT(rec.Rms(rec.At(marks[11], 0.1), marks[12]), kSilent) << "a full-screen ad silences the game";
    EXPECT_GT(rec.Rms(marks[13], marks[14]), 0.05) << "the music is back after the ad";
    for (const float s : rec.samples) ASSERT_LE(std::abs(s), 1.0f) << "the limiter keeps the output in range";
}

TEST(Sound, WithoutADeviceOrMutedTheGamePlaysOnSilently) {
    test::TempDir dir;
    dir.Write("script.kiko", "run 3.5\nexpect active MainMenu(Clone) true\nprint audio\n");
    const std::string script = (dir.Path() / "script.kiko").string();
    const struct {
        std::vector<std::string> flags;
        std::string driver;
        std::string line;
    } cases[] = {
        {{}, "SDL_AUDIODRIVER=no-such-driver", "Sound: no audio device ("},
        {{"--mute"}, "SDL_AUDIODRIVER=disk", "Sound: muted (--mute); the game plays silently"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"play", "--fresh", "--script", script};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const test::Outcome run =
            test::RunKiko(KIKO_BINARY, args, dir.Path(), {c.driver, "SDL_DISKAUDIOFILE=" + (dir.Path() / "raw").string()});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_THAT(run.err, ::testing::HasSubstr(c.line));
        EXPECT_THAT(run.out, ::testing::HasSubstr("audio AudioManager/Music: Audio/Menus at")) << "the music plays on, unheard";
        EXPECT_THAT(run.out, ::testing::Not(::testing::HasSubstr("audio output:")));
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "raw")) << "muted, no device is opened";
    }
}

}  // namespace
}  // namespace kiko
