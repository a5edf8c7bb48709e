/*
 * Passes commands from the game thread through a ring to the audio thread, which applies them to
 * its voices and sums those into stereo. Play, Stop, SetGain and SetPaused only Push; Render
 * drains the ring and then calls Mix in chunks that fit the scratch buffer. Voices, the pause flag
 * and the master level are touched by the audio thread alone, and the two threads meet in the ring
 * and its atomic counters.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kiko {
namespace {

constexpr double kRampSeconds = 0.004;  // gain changes glide this long, so nothing clicks

// Equal-power pan: -1 left .. 1 right.
void Pan(float gain, float pan, float& left, float& right) {
    // Pan -1..1 becomes an angle of 0 to 90 degrees. The root of 2 brings the centre to unity (cos
    // 45° × 1.414 = 1), so a hard side reaches 1.414 times the gain.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * 0.25 * 3.14159265358979;
    left = static_cast<float>(gain * std::cos(angle) * 1.41421356);
    right = static_cast<float>(gain * std::sin(angle) * 1.41421356);
}

// Moves `value` towards `target` by at most `step`.
float Approach(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

// Loud sums bend smoothly towards ±1 instead of clipping hard.
float SoftClip(float x) {
    constexpr float kKnee = 0.8f;
    const float a = std::abs(x);
    if (a <= kKnee) return x;
    // The curve leaves the knee at the same slope and approaches 1: an input of 1.0 gives 0.8 +
    // 0.2 × tanh(1), about 0.952.
    const float bent = kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee));
    return x < 0 ? -bent : bent;
}

}  // namespace

// The step is for a full change from 0 to 1: at 48000 Hz that takes 192 frames, and smaller
// changes finish sooner.
Mixer::Mixer(int sampleRate)
    : m_rate(sampleRate), m_ramp(static_cast<float>(1.0 / (kRampSeconds * sampleRate))) {}

bool Mixer::Push(const Command& command) {
    const std::uint64_t head = m_head.load(std::memory_order_relaxed);
    // Head and tail only count up and are masked on access, so their difference is the number of
    // waiting commands. The acquire pairs with Render's release, so a slot is reused only after
    // its command was read.
    if (head - m_tail.load(std::memory_order_acquire) >= kQueue) return false;
    m_queue[head & (kQueue - 1)] = command;
    // Stored after the slot is filled; the release lets the audio thread see the whole command
    // once it sees the new head.
    m_head.store(head + 1, std::memory_order_release);
    return true;
}

bool Mixer::Play(int voice, const Sound* sound, float gain, float pan, bool loop, double offset) {
    return Push({Op::Play, loop, static_cast<std::int16_t>(voice), gain, pan, offset, sound});
}

bool Mixer::Stop(int voice) { return Push({Op::Stop, false, static_cast<std::int16_t>(voice), 0, 0, 0, nullptr}); }

bool Mixer::SetGain(int voice, float gain, float pan) {
    return Push({Op::Gain, false, static_cast<std::int16_t>(voice), gain, pan, 0, nullptr});
}

bool Mixer::SetPaused(bool paused) { return Push({paused ? Op::Pause : Op::Resume, false, 0, 0, 0, 0, nullptr}); }

void Mixer::Apply(const Command& c) {
    if (c.op == Op::Pause || c.op == Op::Resume) {
        m_paused = c.op == Op::Pause;
        return;
    }
    if (c.voice < 0 || c.voice >= kVoices) return;
    Voice& v = m_voices[static_cast<std::size_t>(c.voice)];
    switch (c.op) {
        case Op::Play:
            v.renderer.Start(c.sound, m_rate, c.offset);
            v.active = c.sound != nullptr;
            v.loop = c.loop;
            v.stopping = false;
            Pan(c.gain, c.pan, v.targetLeft, v.targetRight);
            // A new sound starts from silence; a replaced one is cut (as a source does).
            v.left = v.right = 0;
            break;
        case Op::Stop:
            // Only marks the voice, and Mix fades it out. A Play applied later clears the mark, so
            // a freed voice can be given out again at once.
            if (v.active) v.stopping = true;
            break;
        case Op::Gain: Pan(c.gain, c.pan, v.targetLeft, v.targetRight); break;
        default: break;
    }
}

void Mixer::Render(float* out, int frames) {
    const std::uint64_t head = m_head.load(std::memory_order_acquire);
    std::uint64_t tail = m_tail.load(std::memory_order_relaxed);
    for (; tail != head; ++tail) Apply(m_queue[tail & (kQueue - 1)]);
    m_tail.store(tail, std::memory_order_release);
    m_applied.store(tail, std::memory_order_release);
    for (int done = 0; done < frames;) {
        const int n = std::min(kChunk, frames - done);
        Mix(out + 2 * done, n);
        done += n;
    }
    m_framesMixed.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_acq_rel);
}

void Mixer::Mix(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    // Paused and faded out: silence, and every voice holds its place.
    if (m_paused && m_master == 0) return;
    for (Voice& v : m_voices) {
        if (!v.active) continue;
        // The renderer adds to its buffer, so the previous voice's samples must be cleared first.
        std::fill_n(m_scratch.begin(), frames, 0.0f);
        const int made = v.renderer.Render(m_scratch.data(), frames, v.loop);
        const float toLeft = v.stopping ? 0 : v.targetLeft;
        const float toRight = v.stopping ? 0 : v.targetRight;
        for (int i = 0; i < made; ++i) {
            v.left = Approach(v.left, toLeft, m_ramp);
            v.right = Approach(v.right, toRight, m_ramp);
            out[2 * i] += m_scratch[static_cast<std::size_t>(i)] * v.left;
            out[2 * i + 1] += m_scratch[static_cast<std::size_t>(i)] * v.right;
        }
        // Approach lands exactly on its target, so comparing with 0 is reliable here.
        if (v.renderer.Finished() || (v.stopping && v.left == 0 && v.right == 0)) v.active = false;
    }
    for (int i = 0; i < frames; ++i) {
        // Voices go on advancing during the fade and stand still from the first chunk that begins
        // with the master at 0.
        m_master = Approach(m_master, m_paused ? 0.0f : 1.0f, m_ramp);
        out[2 * i] = SoftClip(out[2 * i] * m_master);
        out[2 * i + 1] = SoftClip(out[2 * i + 1] * m_master);
    }
}

}  // namespace kiko
