// Audio sources through the engine's sound service: headless nothing is mixed; with an output a
// source gets a voice, a stop frees it, a paused app silences the mix, and sources already
// playing when the output opens are heard from where they are; world sources are placed against
// the listener.

#include "TestEngine.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

#include <cmath>

namespace kiko {
namespace {

// An output whose "device thread" is the test: it renders when asked.
class TestOutput : public AudioOutput {
public:
    Mixer& GetMixer() override { return mixer; }
    [[nodiscard]] std::string Describe() const override { return "test output"; }
    // RMS of the left and right channels over `frames`.
    std::pair<double, double> Levels(int frames) {
        std::vector<float> out(2 * static_cast<std::size_t>(frames));
        mixer.Render(out.data(), frames);
        double left = 0, right = 0;
        for (std::size_t i = 0; i < out.size(); i += 2) {
            left += out[i] * out[i];
            right += out[i + 1] * out[i + 1];
        }
        return {std::sqrt(left / frames), std::sqrt(right / frames)};
    }
    // RMS of the left channel over one buffer.
    double Buffer() { return Levels(512).first; }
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

TEST_F(AudioSources, ASoundAVoicePlaysOutlivesItsAsset) {
    assets.Write("Audio/Tick.json", R"({ "layers": [ { "duration": 0.05, "freq": 2000 } ] })");
    TestOutput* output = Open();
    AudioSource& hum = Source("Hum");
    hum.Play();
    hum.clip = {};  // nothing but the voice has the hum now
    engine->UnloadUnusedAssets();
    AudioSource& tick = Source("Tick");
    tick.clip = Clip::Load("Audio/Tick");
    tick.Play();  // a new sound: what nothing plays any more is let go here
    (void)output->Buffer();
    EXPECT_GT(output->Buffer(), 0.1) << "the hum sounds on";
}

TEST_F(AudioSources, AWorldSourceFadesWithDistanceAndPansToItsSide) {
    TestOutput* output = Open();
    GameObject& camera = GameObject::Create("Camera");
    camera.AddComponent<AudioListener>();
    AudioSource& source = Source("Bird");
    source.spatialBlend = 1;
    source.loop = true;
    source.gameObject().transform.SetPosition({0, 0, 0.5f});  // in front, within minDistance
    source.Play();
    (void)output->Buffer();
    const auto [front, frontRight] = output->Levels(4800);
    EXPECT_NEAR(frontRight, front, front * 0.01) << "straight ahead: both sides alike";

    const struct {
        Vector3 at;
        double left;   // expected RMS against the front's
        double right;
    } cases[] = {
        {{4, 0, 0}, 0, std::sqrt(2.0) / 4},   // 4 m to the right: a quarter, all on the right
        {{-2, 0, 0}, std::sqrt(2.0) / 2, 0},  // 2 m to the left: half, all on the left
        {{0, 0, 60}, 0, 0},                   // beyond maxDistance: silent
    };
    for (const auto& c : cases) {
        source.gameObject().transform.SetPosition(c.at);
        Frames(1);
        (void)output->Buffer();  // the gain glides there
        const auto [left, right] = output->Levels(4800);
        EXPECT_NEAR(left, c.left * front, front * 0.02) << c.at.x << " " << c.at.z;
        EXPECT_NEAR(right, c.right * front, front * 0.02) << c.at.x << " " << c.at.z;
    }
}

}  // namespace
}  // namespace kiko
