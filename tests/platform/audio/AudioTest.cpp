// Audio sources through the engine's sound service: headless nothing is mixed; with an output a
// source gets a voice, a stop frees it, a paused app silences the mix, and sources already
// playing when the output opens are heard from where they are.

#include "TestEngine.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"

#include <cmath>

namespace kiko {
namespace {

// An output whose "device thread" is the test: it renders when asked.
class TestOutput : public AudioOutput {
public:
    Mixer& GetMixer() override { return mixer; }
    [[nodiscard]] std::string Describe() const override { return "test output"; }
    // RMS of the left channel over one buffer.
    double Buffer() {
        std::vector<float> out(2 * 512);
        mixer.Render(out.data(), 512);
        double sum = 0;
        for (std::size_t i = 0; i < out.size(); i += 2) sum += out[i] * out[i];
        return std::sqrt(sum / 512);
    }
    Mixer mixer{48000};
};

class AudioSources : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets.Write("Audio/Hum.json", R"({ "layers": [ { "duration": 2, "freq": 220, "volume": 0.5 } ] })");
    }
    AudioSource& Source(const char* name) {
        auto& source = GameObject::Create(name).AddComponent<AudioSource>();
        source.clip = Clip::Load("Audio/Hum");
        return source;
    }
    TestOutput* Open() {
        auto output = std::make_unique<TestOutput>();
        TestOutput* raw = output.get();
        engine->Service<Audio>().Open(std::move(output));
        return raw;
    }
};

TEST_F(AudioSources, APlayingSourceIsHeardUntilItStopsAndTheAppPauseSilencesIt) {
    AudioSource& source = Source("Hum");
    source.Play();  // headless: state only
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(engine->Service<Audio>().Output(), nullptr);
    Frames(30);

    TestOutput* output = Open();
    EXPECT_GT(output->Buffer(), 0.1) << "already playing when the output opened";
    engine->SetPaused(true);
    (void)output->Buffer();
    EXPECT_EQ(output->Buffer(), 0);
    engine->SetPaused(false);
    EXPECT_GT(output->Buffer(), 0.1);
    source.Stop();
    (void)output->Buffer();
    EXPECT_EQ(output->Buffer(), 0);
}

TEST_F(AudioSources, EachSourceHasItsOwnVoiceAndStoppedVoicesAreReused) {
    TestOutput* output = Open();
    std::vector<AudioSource*> sources;
    for (int i = 0; i < Mixer::kVoices + 1; ++i) sources.push_back(&Source("S"));
    for (AudioSource* s : sources) {
        s->volume = 0.04f;  // all together stay below the limiter's knee
        s->Play();
    }
    EXPECT_TRUE(Log::Contains("Sound: all 32 voices are playing"));
    (void)output->Buffer();  // the attacks
    const double all = output->Buffer();
    sources[0]->Stop();
    sources[1]->gameObject().SetActive(false);
    sources.back()->Play();  // the one left out gets a freed voice
    (void)output->Buffer();
    EXPECT_NEAR(output->Buffer(), all * 31 / 32, all * 0.05);
    Seconds(2.1);  // the clip ends: its voices are free again
    EXPECT_FALSE(sources.back()->IsPlaying());
}

}  // namespace
}  // namespace kiko
