/*
 * Keeps a source's playing state and clock on the game thread and mirrors them onto a mixer voice
 * when one is granted. Play and Resound start the voice through Sound, Update advances the clock
 * and resends gain and pan, and Stop gives the voice back. The clock runs without a voice too, so
 * an unheard source still ends on time and Resound can pick it up part-way.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace kiko {

AudioSource::Heard AudioSource::Placement() const {
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    const AudioListener* listener = blend > 0 ? Engine::Current().Service<Audio>().Listener() : nullptr;
    if (!listener) return {volume, 0};
    const Transform& ears = listener->transform();
    const Vector3 to = transform().Position() - ears.Position();
    const float distance = glm::length(to);
    const float near = std::max(minDistance, 0.01f);
    float attenuation = 0;
    if (distance < maxDistance) attenuation = distance <= near ? 1 : near / distance;
    const float pan = distance > 1e-4f ? glm::dot(to / distance, ears.Right()) : 0;
    // Only the blended share is attenuated: volume 1, blend 0.5 and attenuation 0.2 give 0.5 + 0.1
    // = 0.6.
    return {volume * (1 - blend + blend * attenuation), blend * pan};
}

void AudioSource::Sound(double offset) {
    m_heard = Placement();
    // Passing the voice already held replays on it; -1 asks for a free one.
    m_voice = Engine::Current().Service<Audio>().Play(m_voice, *clip, m_heard.gain, m_heard.pan, loop, offset);
}

void AudioSource::Play() {
    // Enabled on an active object is enough: a source may be played by a component whose Awake
    // runs before the source's own OnEnable.
    if (!Enabled() || !gameObject().ActiveInHierarchy()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    m_time = 0;
    m_playing = static_cast<bool>(clip);
    if (m_playing) Sound(0);
    else Stop();
}

void AudioSource::Resound() {
    if (m_playing && clip && m_voice < 0) Sound(m_time);
}

void AudioSource::Stop() {
    m_playing = false;
    m_time = 0;
    if (m_voice < 0) return;
    Engine::Current().Service<Audio>().Stop(m_voice);
    m_voice = -1;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    if (!m_playing) return;
    if (!clip) {
        Stop();
        return;
    }
    if (m_voice >= 0) {
        // A changed volume, or a world source that moved against the listener.
        const Heard now = Placement();
        // Compared with the values last sent, not last frame's, so slow drift still adds up to an
        // update.
        if (std::abs(now.gain - m_heard.gain) > 1e-3f || std::abs(now.pan - m_heard.pan) > 1e-3f) {
            Engine::Current().Service<Audio>().SetGain(m_voice, now.gain, now.pan);
            m_heard = now;
        }
    }
    m_time += Time::unscaledDeltaTime();
    const float length = clip->length;
    if (m_time < length) return;
    // The remainder is kept, so a 2 s loop at 2.1 s goes on from 0.1 s.
    if (loop && length > 0)
        m_time = std::fmod(m_time, length);
    else
        Stop();
}

KIKO_COMPONENT(AudioSource);

}  // namespace kiko
