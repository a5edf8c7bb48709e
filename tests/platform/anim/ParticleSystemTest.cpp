// Particle systems: playing for their duration of game time, looping, stopping with their object.

#include "platform/anim/ParticleSystem.h"

#include "TestEngine.h"

namespace kiko {
namespace {

class Particles : public test::EngineTest {
protected:
    // A clone of a new template (templates are kept by path) with the system's `fields`.
    ParticleSystem& Spawn(const std::string& fields) {
        const std::string name = "Dust" + std::to_string(m_templates++);
        assets.Write("Resources/" + name + ".json", R"({ "components": [ { "type": "ParticleSystem")" + fields + " } ] }");
        const GameObject* prototype = Resources::Load(name);
        if (!prototype) throw std::runtime_error("template did not load");
        return *Instantiate(*prototype).GetComponent<ParticleSystem>();
    }

private:
    int m_templates = 0;
};

TEST_F(Particles, OneShotStopsAfterItsDurationOfGameTimeAndALoopPlaysOn) {
    ParticleSystem& once = Spawn(R"(, "duration": 0.5)");
    EXPECT_TRUE(once.isPlaying());  // plays on awake by default
    Seconds(0.4);
    Time::SetTimeScale(0);
    Seconds(2);
    EXPECT_TRUE(once.isPlaying());
    Time::SetTimeScale(1);
    Seconds(0.05);
    EXPECT_TRUE(once.isPlaying());
    Seconds(0.1);
    EXPECT_FALSE(once.isPlaying());

    once.Play();
    Seconds(0.3);
    once.Play();  // already playing: keeps its start
    Seconds(0.25);
    EXPECT_FALSE(once.isPlaying());

    ParticleSystem& looping = Spawn(R"(, "duration": 0.5, "loop": true)");
    Seconds(3);
    EXPECT_TRUE(looping.isPlaying());
    looping.Stop();
    EXPECT_FALSE(looping.isPlaying());
}

TEST_F(Particles, DeactivationStopsAndOnlyPlayOnAwakeStartsAgain) {
    ParticleSystem& awake = Spawn(R"(, "loop": true)");
    ParticleSystem& manual = Spawn(R"(, "loop": true, "playOnAwake": false)");
    EXPECT_FALSE(manual.isPlaying());
    manual.Play();
    for (ParticleSystem* p : {&awake, &manual}) {
        p->gameObject().SetActive(false);
        EXPECT_FALSE(p->isPlaying());
        p->Play();  // an inactive system stays stopped
        EXPECT_FALSE(p->isPlaying());
        p->gameObject().SetActive(true);
    }
    EXPECT_TRUE(awake.isPlaying());
    EXPECT_FALSE(manual.isPlaying());
    awake.SetEnabled(false);
    EXPECT_FALSE(awake.isPlaying());
}

}  // namespace
}  // namespace kiko
