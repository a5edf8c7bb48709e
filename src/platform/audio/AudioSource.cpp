#include "platform/audio/AudioSource.h"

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
}

void AudioSource::Stop() {
    m_playing = false;
    m_time = 0;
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
