#include "platform/audio/Audio.h"

#include "platform/audio/AudioSource.h"

#include <fmt/format.h>

#include <algorithm>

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
    if (m_held.contains(sound.get())) return;
    // A sound nothing else holds, that no voice plays and whose last stop the audio thread has
    // applied, is let go now.
    const std::uint64_t applied = m_output->GetMixer().CommandsApplied();
    std::erase_if(m_held, [&](const auto& entry) {
        return entry.second.sound.use_count() == 1 && entry.second.lastCommand <= applied &&
               std::ranges::find(m_voiceSound, entry.first) == m_voiceSound.end();
    });
    m_held.emplace(sound.get(), Held{sound, 0});
}

void Audio::Release(int voice) {
    const Sound*& playing = m_voiceSound[static_cast<std::size_t>(voice)];
    if (!playing) return;
    // Let go once the audio thread has taken the command just queued.
    m_held[playing].lastCommand = m_output->GetMixer().CommandsQueued();
    playing = nullptr;
}

bool Audio::Queued(bool ok) {
    if (!ok && !m_warnedQueue) {
        m_warnedQueue = true;
        Log::Warning("Sound: the mixer does not keep up; sound commands are being dropped");
    }
    return ok;
}

int Audio::Play(int voice, const AudioClip& clip, float gain, float pan, bool loop, double offset) {
    if (!m_output || !clip.sound) return -1;
    const bool fresh = voice < 0;
    if (fresh) {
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
    if (!Queued(m_output->GetMixer().Play(voice, clip.sound.get(), gain, pan, loop, offset))) {
        if (fresh) m_free.push_back(voice);
        return fresh ? -1 : voice;
    }
    Release(voice);
    m_voiceSound[static_cast<std::size_t>(voice)] = clip.sound.get();
    return voice;
}

void Audio::Stop(int voice) {
    if (!m_output || voice < 0) return;
    // A stop the queue could not take leaves the voice taken and its sound held.
    if (!Queued(m_output->GetMixer().Stop(voice))) return;
    Release(voice);
    m_free.push_back(voice);
}

void Audio::SetGain(int voice, float gain, float pan) {
    if (!m_output || voice < 0) return;
    (void)Queued(m_output->GetMixer().SetGain(voice, gain, pan));
}

void Audio::OnApplicationPause(bool paused) {
    if (m_output) (void)Queued(m_output->GetMixer().SetPaused(paused));
}

}  // namespace kiko
