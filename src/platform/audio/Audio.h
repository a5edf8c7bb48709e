#pragma once
// The engine's sound service: what audio sources call to be heard. Headless (no output opened)
// every call does nothing and nothing is mixed. `kiko play` opens an output, a device backend
// that owns a Mixer and pulls its samples on the device's thread; from then on sources are given
// voices of that mixer, and the paused app silences the output until it resumes.
//
// Game thread only. The service keeps every sound a voice plays alive until the audio thread has
// applied the command that stopped or replaced it, so the mixer never frees memory.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kiko {

/// Where the mix goes: a backend that renders its mixer on its own thread (a sound device).
class AudioOutput {
public:
    AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    /// Stops the device thread; the mixer is not called after this.
    virtual ~AudioOutput() = default;

    [[nodiscard]] virtual Mixer& GetMixer() = 0;
    /// One line for the log: driver, rate, channels, buffer.
    [[nodiscard]] virtual std::string Describe() const = 0;
};

class Audio : public EngineService {
public:
    explicit Audio(Engine& engine) : m_engine(engine) {}
    ~Audio() override;

    /// Sends the mix to `output`; the sources playing now are heard from where they are. While an
    /// output is open, frames keep to the wall clock, so scripted runs sound at their pace.
    void Open(std::unique_ptr<AudioOutput> output);
    /// The open output, or nullptr (headless).
    [[nodiscard]] AudioOutput* Output() const { return m_output.get(); }

    /// Plays `clip` on `voice` (or on a free voice when `voice` is -1) from `offset` seconds at
    /// `gain` and `pan` (-1 left .. 1 right); returns the voice, or -1 when nothing is heard (no
    /// output, no clip, no free voice).
    int Play(int voice, const AudioClip& clip, float gain, float pan, bool loop, double offset = 0);
    /// Stops `voice` and frees it (-1: nothing).
    void Stop(int voice);
    void SetGain(int voice, float gain, float pan);

    /// The listener world sources are heard from, or nullptr.
    [[nodiscard]] AudioListener* Listener() const { return m_listener.Get(); }
    void SetListener(AudioListener* listener) { m_listener = listener; }

    void OnApplicationPause(bool paused) override;

private:
    struct Held {
        std::shared_ptr<const Sound> sound;
        std::uint64_t lastCommand = 0;
    };
    void Hold(const std::shared_ptr<const Sound>& sound);
    /// The voice lets go of its sound with the command just queued.
    void Release(int voice);
    /// Warns once when the queue refused a command; returns `ok`.
    bool Queued(bool ok);

    Engine& m_engine;
    std::unique_ptr<AudioOutput> m_output;
    Ref<AudioListener> m_listener;
    std::vector<int> m_free;
    std::array<const Sound*, Mixer::kVoices> m_voiceSound{};  // what each voice was last told to play
    std::unordered_map<const Sound*, Held> m_held;
    bool m_warnedVoices = false;
    bool m_warnedQueue = false;
};

}  // namespace kiko
