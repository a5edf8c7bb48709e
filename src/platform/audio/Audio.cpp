#include "platform/audio/Audio.h"

#include "platform/audio/AudioSource.h"

#include <fmt/format.h>

namespace kiko {

Audio::~Audio() {
    if (!m_output) return;
    m_output.reset();  // the device thread stops before the sounds it reads are let go
    m_engine.EndOutsideWork();
}

void Audio::Open(std::unique_ptr<AudioOutput> output) {
    if (m_output || !output) return;
    m_output = std::move(output);
    m_engine.BeginOutsideWork();
    m_free.clear();
    for (int v = Mixer::kVoices - 1; v >= 0; --v) m_free.push_back(v);
    if (m_engine.Paused()) OnApplicationPause(true);
    m_engine.ForEachObject([](GameObject& object) {
        for (AudioSource* source : object.GetComponents<AudioSource>()) source->Resound();
        return true;
    });
}

void Audio::Hold(const std::shared_ptr<const Sound>& sound) {
    const std::uint64_t next = m_output->GetMixer().CommandsQueued() + 1;
    if (auto it = m_held.find(sound.get()); it != m_held.end()) {
        it->second.lastCommand = next;
        return;
    }
    // A sound nothing else holds any more, and no queued command names, is let go now.
    const std::uint64_t applied = m_output->GetMixer().CommandsApplied();
    std::erase_if(m_held, [applied](const auto& entry) {
        return entry.second.sound.use_count() == 1 && entry.second.lastCommand <= applied;
    });
    m_held.emplace(sound.get(), Held{sound, next});
}

void Audio::Queued(bool ok) {
    if (ok || m_warnedQueue) return;
    m_warnedQueue = true;
    Log::Warning("Sound: the mixer does not keep up; sound commands are being dropped");
}

int Audio::Play(int voice, const AudioClip& clip, float gain, float pan, bool loop, double offset) {
    if (!m_output || !clip.sound) return -1;
    if (voice < 0) {
        if (m_free.empty()) {
            if (!m_warnedVoices)
                Log::Warning(fmt::format("Sound: all {} voices are playing; a sound is left out", Mixer::kVoices));
            m_warnedVoices = true;
            return -1;
        }
        voice = m_free.back();
        m_free.pop_back();
    }
    Hold(clip.sound);
    Queued(m_output->GetMixer().Play(voice, clip.sound.get(), gain, pan, loop, offset));
    return voice;
}

void Audio::Stop(int voice) {
    if (!m_output || voice < 0) return;
    Queued(m_output->GetMixer().Stop(voice));
    m_free.push_back(voice);
}

void Audio::SetGain(int voice, float gain, float pan) {
    if (!m_output || voice < 0) return;
    Queued(m_output->GetMixer().SetGain(voice, gain, pan));
}

void Audio::OnApplicationPause(bool paused) {
    if (m_output) Queued(m_output->GetMixer().SetPaused(paused));
}

}  // namespace kiko
