// The mixer as the audio thread sees it: queued commands are heard from the next buffer, stops
// and pauses fall silent within the gain ramp, paused voices hold their place, pan places them.

#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kiko {
namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 512;

// A steady tone long enough for every case.
Sound Tone() {
    Sound sound;
    SoundLayer layer;
    layer.duration = 10;
    layer.freq = 440;
    layer.to = 440;  // compiled sounds have their slide's end resolved
    layer.attack = 0;
    layer.release = 0;
    sound.layers.push_back(layer);
    sound.length = 10;
    return sound;
}

struct Levels {
    double left = 0, right = 0;
};

// RMS of each channel over frames [from, to) of a rendered buffer.
Levels Measure(const std::vector<float>& out, int from, int to) {
    Levels l;
    for (int i = from; i < to; ++i) {
        l.left += out[2 * static_cast<std::size_t>(i)] * out[2 * static_cast<std::size_t>(i)];
        l.right += out[2 * static_cast<std::size_t>(i) + 1] * out[2 * static_cast<std::size_t>(i) + 1];
    }
    l.left = std::sqrt(l.left / (to - from));
    l.right = std::sqrt(l.right / (to - from));
    return l;
}

std::vector<float> Render(Mixer& mixer, int frames = kBuffer) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    mixer.Render(out.data(), frames);
    return out;
}

TEST(Mixer, APlayIsHeardFromTheNextBufferAndAStopFallsSilentWithinTheRamp) {
    const Sound tone = Tone();
    Mixer mixer(kRate);
    EXPECT_EQ(Measure(Render(mixer), 0, kBuffer).left, 0);
    ASSERT_TRUE(mixer.Play(3, &tone, 1, 0, false));
    const std::vector<float> first = Render(mixer);
    EXPECT_GT(Measure(first, 0, 64).left, 0.05) << "heard at the start of the buffer after the command";
    EXPECT_NEAR(Measure(first, 256, kBuffer).left, 0.5 / std::sqrt(2.0), 0.02) << "a full-volume centred sine";
    ASSERT_TRUE(mixer.Stop(3));
    const std::vector<float> stopped = Render(mixer);
    EXPECT_EQ(Measure(stopped, 200, kBuffer).left, 0) << "silent 4 ms after the stop";
    EXPECT_EQ(mixer.FramesMixed(), 3u * kBuffer);
    EXPECT_EQ(mixer.CommandsApplied(), 2u);
}

TEST(Mixer, APauseSilencesTheOutputAndEveryVoiceResumesWhereItWas) {
    const Sound tone = Tone();
    Mixer mixer(kRate);
    mixer.Play(0, &tone, 1, 0, false);
    (void)Render(mixer);
    mixer.SetPaused(true);
    (void)Render(mixer);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Measure(Render(mixer), 0, kBuffer).left, 0);
    mixer.SetPaused(false);
    EXPECT_GT(Measure(Render(mixer), 256, kBuffer).left, 0.3);
    // 10 s of tone: had the paused buffers played, it would end 10 buffers early.
    int heard = 0;
    for (int i = 0; i < 10 * kRate / kBuffer; ++i) heard += Measure(Render(mixer), 0, kBuffer).left > 0.3;
    EXPECT_GE(heard, 10 * kRate / kBuffer - 4);
}

TEST(Mixer, PanPlacesAVoiceAndGainScalesIt) {
    const Sound tone = Tone();
    Mixer mixer(kRate);
    mixer.Play(0, &tone, 1, -1, true);
    const Levels left = Measure(Render(mixer), 256, kBuffer);
    EXPECT_NEAR(left.left, 0.5, 0.02) << "all of the centred level's power on one side";
    EXPECT_NEAR(left.right, 0, 1e-6);
    mixer.SetGain(0, 0.5f, 1);
    (void)Render(mixer);
    const Levels right = Measure(Render(mixer), 0, kBuffer);
    EXPECT_NEAR(right.left, 0, 1e-6);
    EXPECT_NEAR(right.right, left.left / 2, 0.02);
}

}  // namespace
}  // namespace kiko
