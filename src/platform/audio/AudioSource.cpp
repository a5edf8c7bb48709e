#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"

#include <cmath>

namespace kiko {

void AudioSource::Play() {
    // Enabled on an active object is enough: a source may be played by a component whose Awake
    // runs before the source's own OnEnable.
    if (!Enabled() || !gameObject().ActiveInHierarchy()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    m_time = 0;
    m_playing = static_cast<bool>(clip);
    if (m_playing) {
        m_voice = Engine::Current().Service<Audio>().Play(m_voice, *clip, volume, loop);
        m_heardVolume = volume;
    } else {
        Stop();
    }
}

void AudioSource::Resound() {
    if (!m_playing || !clip || m_voice >= 0) return;
    m_voice = Engine::Current().Service<Audio>().Play(-1, *clip, volume, loop, m_time);
    m_heardVolume = volume;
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
    if (m_voice >= 0 && volume != m_heardVolume) {
        Engine::Current().Service<Audio>().SetGain(m_voice, volume);
        m_heardVolume = volume;
    }
    m_time += Time::unscaledDeltaTime();
    const float length = clip->length;
    if (m_time < length) return;
    if (loop && length > 0)
        m_time = std::fmod(m_time, length);
    else
        Stop();
}

KIKO_COMPONENT(AudioSource);

}  // namespace kiko
