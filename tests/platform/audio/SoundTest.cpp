// Sounds from their descriptions: every shipped clip renders to its length and is heard; bad
// descriptions are data errors at their path; notes land on their beats.

#include "TestEngine.h"

#include "platform/audio/AudioClip.h"

#include <gmock/gmock.h>

#include <cmath>

namespace kiko {
namespace {

using ::testing::HasSubstr;

// Follows a sound from its JSON description to its samples: text is parsed, compiled into a list
// of timed layers, then rendered block by block until the renderer says it is finished. One helper
// covers parsing and compiling and lets data errors escape to its caller; the other renders a
// compiled sound and sums up its length, loudness and finiteness. Shipped clips come in through
// the asset loader instead, with an engine alive around them. Times are in seconds, and expected
// frame counts are seconds times this rate.
constexpr int kRate = 48000;

struct Rendered {
    std::int64_t frames = 0;
    double rms = 0;
    float peak = 0;
    bool finite = true;
};

Rendered RenderAll(const Sound& sound, double offset = 0) {
    SoundRenderer renderer;
    renderer.Start(&sound, kRate, offset);
    Rendered r;
    double sum = 0;
    std::vector<float> block(1024);
    while (!renderer.Finished()) {
        // Cleared before each call, so samples left from the previous block cannot be measured
        // again.
        std::fill(block.begin(), block.end(), 0.0f);
        // Only the first n samples are measured, one per frame, so a short last block adds no
        // silence to the count or the RMS.
        const int n = renderer.Render(block.data(), static_cast<int>(block.size()), false);
        for (int i = 0; i < n; ++i) {
            const float x = block[static_cast<std::size_t>(i)];
            r.finite = r.finite && std::isfinite(x);
            // A NaN never wins this comparison and would leave the peak looking normal; the finite
            // flag above is what records it.
            r.peak = std::max(r.peak, std::abs(x));
            sum += static_cast<double>(x) * x;
        }
        r.frames += n;
    }
    // A sound without a single frame gets an RMS of 0 rather than 0 / 0, which would be NaN.
    r.rms = r.frames > 0 ? std::sqrt(sum / static_cast<double>(r.frames)) : 0;
    return r;
}

Sound Compile(const std::string& text) {
    SoundDescription description;
    // The name given here is the file name that the error messages must carry.
    ReadContext context("Clip.json", true);
    Codec<SoundDescription>::Read(ParseJson(text).value(), description, context);
    return CompileSound(description, context);
}

TEST(Sound, EveryShippedClipRendersToItsLengthAndIsHeard) {
    Engine engine(EngineConfig{KIKO_ASSETS_DIR, {}, {}, {}, {}});
    const std::filesystem::path audio = std::filesystem::path(KIKO_ASSETS_DIR) / "Audio";
    int clips = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(audio)) {
        if (entry.path().extension() != ".json") continue;
        // Turns a file into its asset path: Audio/A/B.json becomes Audio/A/B, with the folder put
        // back in front and the extension dropped.
        const std::string path = ("Audio" / std::filesystem::relative(entry.path(), audio).replace_extension()).string();
        const Clip clip = Clip::Load(path);
        // Ends the test at the first clip that fails to load, since the next line dereferences it.
        ASSERT_TRUE(clip) << path;
        const Rendered r = RenderAll(*clip->sound);
        // Rounded because seconds times 48000 need not come out whole; half a second is 24000
        // frames.
        EXPECT_EQ(r.frames, std::llround(static_cast<double>(clip->length) * kRate)) << path;
        EXPECT_GT(r.rms, 0.01) << path << " is (nearly) silent";
        EXPECT_LT(r.peak, 2.0f) << path;
        EXPECT_TRUE(r.finite) << path;
        ++clips;
    }
    // An empty folder would otherwise pass without checking anything.
    EXPECT_GT(clips, 0);
}

TEST(Sound, BadDescriptionsAreDataErrorsAtTheirPath) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({ "layers": [ { "wave": "sawtooth" } ] })",
         R"(/layers/0/wave: expected one of sine, square, triangle, saw or noise, found "sawtooth")"},
        {R"({ "layers": [ { "duration": 0.1 }, { "duration": -0.5 } ] })",
         "/layers/1/duration: expected a duration from 0 to 600 s, found -0.5"},
        {R"({ "layers": [ { "filter": { "type": "lowpass", "cutoff": 0 } } ] })",
         "/layers/0/filter/cutoff: expected a cutoff above 0 and below 20000 Hz, found 0"},
        {R"({ "tracks": [ { "notes": "C4 H4" } ] })", R"(/tracks/0/notes: expected notes like C4)"},
        {R"({ "tracks": [ { "notes": "C4:-1" } ] })", R"(/tracks/0/notes: expected notes whose beats)"},
        {R"({ "tempo": 0, "tracks": [ { "notes": "C4" } ] })", "/tempo: expected a tempo"},
        {R"({ "layers": [ { "duration": 0 } ] })", "cannot be rendered: it has no layer or note that lasts"},
        {R"({ "layers": [ { "duration": 1, "repeat": 30 } ] })", "cannot be rendered: more than 24 layers"},
        {R"({ "tracks": [ { "notes": "C4+E4+G4+C5+E5+G5+C6+E6:0.01", "repeat": 1000 },
                          { "notes": "C4+E4+G4+C5+E5+G5+C6+E6:0.01", "repeat": 1000 },
                          { "notes": "C4+E4+G4+C5+E5+G5+C6+E6:0.01", "repeat": 1000 } ] })",
         "/tracks/2: cannot be rendered: more than 20000 layers and notes"},
        {R"({ "length": 0.6 })", "length"},
    };
    // Reading and compiling both happen inside the try, so a case may fail at either step. The
    // last repeat case counts across tracks: each holds 8 notes times 1000, so two make 16000 and
    // the third reaches 24000, past 20000, which is why the error names /tracks/2.
    for (const auto& c : cases) {
        try {
            (void)Compile(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DataError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Clip.json"));
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
        }
    }
}

TEST(Sound, NotesLandOnTheirBeatsAndTheLengthIsTheLastBeat) {
    // 120 beats a minute: half a second a beat. The chord is two layers; rests and bars take time.
    const Sound sound = Compile(R"({ "tempo": 120, "tracks": [
        { "instrument": { "wave": "square" }, "notes": "C4 R:0.5 | E4+G4:1.5 A4:0.5", "repeat": 2, "offset": 1 } ] })");
    std::vector<std::pair<float, float>> starts;
    for (const SoundLayer& l : sound.layers) starts.emplace_back(l.start, l.freq);
    // Four sounding notes a pass, the chord counting twice and the rest not at all, times two
    // passes.
    ASSERT_EQ(starts.size(), 8u);
    // The offset is in beats: 1 beat is 0.5 s. C4 lasts 1 beat and the rest half a beat, so the
    // chord starts at beat 2.5, or 1.25 s, and A4 1.5 beats later at 2 s.
    EXPECT_FLOAT_EQ(starts[0].first, 0.5f);
    EXPECT_NEAR(starts[0].second, 261.63f, 0.01f);
    EXPECT_FLOAT_EQ(starts[1].first, 1.25f);
    EXPECT_FLOAT_EQ(starts[2].first, 1.25f);
    EXPECT_FLOAT_EQ(starts[3].first, 2.0f);
    EXPECT_NEAR(starts[3].second, 440.0f, 0.01f);
    EXPECT_FLOAT_EQ(starts[4].first, 2.25f);  // the second pass
    // A pass is 1 + 0.5 + 1.5 + 0.5 = 3.5 beats, or 1.75 s; the offset is counted once, not per
    // pass.
    EXPECT_DOUBLE_EQ(sound.length, 0.5 + 2 * 1.75);
}

TEST(Sound, RenderingFromAnOffsetPlaysTheRest) {
    const Sound sound = Compile(R"({ "layers": [ { "duration": 1, "freq": 300 }, { "start": 0.5, "duration": 1 } ] })");
    EXPECT_EQ(RenderAll(sound).frames, 1.5 * kRate);
    // At 1 s the first layer has just ended and the second, running from 0.5 to 1.5 s, is halfway
    // through, which leaves half a second.
    const Rendered rest = RenderAll(sound, 1.0);
    EXPECT_EQ(rest.frames, kRate / 2);
    EXPECT_GT(rest.rms, 0.1) << "the layer that began before the offset sounds on";
}

}  // namespace
}  // namespace kiko
