#pragma once
// The mixer: a fixed set of voices synthesised and summed into interleaved stereo floats on the
// audio device's thread. The game thread only queues commands (a single-producer, single-consumer
// ring without locks); the audio thread applies every queued command at the start of each buffer,
// so a command is heard within one buffer. Rendering never allocates and never waits.
//
// Threads: Play, Stop, SetGain and SetPaused from one game thread; Render from one audio thread.
// The sounds named in commands must outlive the mixer (the Audio service holds them).

#include "platform/audio/Sound.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace kiko {

class Mixer {
public:
    static constexpr int kVoices = 32;
    /// Frames rendered in one go; Render splits longer requests.
    static constexpr int kChunk = 256;

    explicit Mixer(int sampleRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    [[nodiscard]] int SampleRate() const { return m_rate; }

    // ---- Game thread. Each returns false when the queue is full (the audio thread stalls).
    /// Starts `sound` on `voice` (0..kVoices-1) `offset` seconds in, replacing what it played.
    bool Play(int voice, const Sound* sound, float gain, float pan, bool loop, double offset = 0);
    bool Stop(int voice);
    /// Gain (0..) and pan (-1 left .. 1 right) of a voice, reached over a few milliseconds.
    bool SetGain(int voice, float gain, float pan);
    /// Silences the whole output (the app is paused) and holds every voice where it is.
    bool SetPaused(bool paused);

    // ---- Audio thread.
    /// Writes `frames` stereo frames (2 floats each) to `out`.
    void Render(float* out, int frames);

    // ---- Any thread.
    /// Frames rendered since the mixer was made.
    [[nodiscard]] std::uint64_t FramesMixed() const { return m_framesMixed.load(std::memory_order_acquire); }
    /// Commands applied by the audio thread so far.
    [[nodiscard]] std::uint64_t CommandsApplied() const { return m_applied.load(std::memory_order_acquire); }
    /// Commands queued by the game thread so far.
    [[nodiscard]] std::uint64_t CommandsQueued() const { return m_head.load(std::memory_order_relaxed); }

private:
    enum class Op : std::uint8_t { Play, Stop, Gain, Pause, Resume };
    struct Command {
        Op op;
        bool loop;
        std::int16_t voice;
        float gain;
        float pan;
        double offset;
        const Sound* sound;
    };
    struct Voice {
        SoundRenderer renderer;
        bool active = false;
        bool loop = false;
        bool stopping = false;  // fading out, then idle
        float targetLeft = 0, targetRight = 0;
        float left = 0, right = 0;
    };
    static constexpr std::uint64_t kQueue = 1024;  // a power of two

    bool Push(const Command& command);
    void Apply(const Command& command);
    void Mix(float* out, int frames);

    int m_rate;
    float m_ramp;  // gain change per frame
    std::array<Command, kQueue> m_queue{};
    std::atomic<std::uint64_t> m_head{0};  // written by the game thread
    std::atomic<std::uint64_t> m_tail{0};  // written by the audio thread
    std::atomic<std::uint64_t> m_applied{0};
    std::atomic<std::uint64_t> m_framesMixed{0};
    std::array<Voice, kVoices> m_voices{};
    std::array<float, kChunk> m_scratch{};
    bool m_paused = false;
    float m_master = 1;  // ramps to 0 while paused
};

}  // namespace kiko
