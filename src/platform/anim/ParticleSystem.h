#pragma once
// A particle effect, reduced to whether it plays. A system that does not loop stops `duration`
// seconds of game time after it started (so it waits at time scale 0); disabling or
// deactivating it stops it, and with `playOnAwake` it starts again whenever it is enabled.

#include "platform/engine/Behaviour.h"

namespace kiko {

class ParticleSystem final : public Behaviour {
public:
    /// Starts playing whenever the system is enabled on an active object.
    bool playOnAwake = true;
    /// Seconds of game time one cycle lasts.
    float duration = 1;
    bool loop = false;

    static void Describe(TypeInfo<ParticleSystem>& t) {
        t.Field("playOnAwake", &ParticleSystem::playOnAwake);
        t.Field("duration", &ParticleSystem::duration);
        t.Field("loop", &ParticleSystem::loop);
        t.Method("Play", &ParticleSystem::Play);
        t.Method("Stop", &ParticleSystem::Stop);
    }

    /// Starts a stopped system from its beginning; a playing one plays on, and a disabled or
    /// inactive one stays stopped.
    void Play();
    void Stop() { m_playing = false; }
    [[nodiscard]] bool isPlaying() const { return m_playing; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool m_playing = false;
    double m_startTime = 0;  // game time of the last start
};

}  // namespace kiko
