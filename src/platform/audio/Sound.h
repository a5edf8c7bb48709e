#pragma once
// A sound made from a small description: layers (an oscillator or noise with an envelope, a pitch
// slide, vibrato, tremolo and a filter, placed at a start time) and, for music, tracks of notes
// that play an instrument layer at each note's pitch. The description is read from a clip's asset
// file and compiled into a `Sound`: a flat list of layers sorted by start, which `SoundRenderer`
// synthesises sample by sample at any rate, so nothing is stored as samples and a sound costs
// only while it plays.
//
//   { "layers": [ { "wave": "noise", "duration": 0.06, "filter": { "type": "bandpass", "cutoff": 900 },
//                   "repeat": 3, "every": 0.22 } ] }
//   { "tempo": 120, "tracks": [ { "instrument": { "wave": "triangle", "release": 0.1 },
//                                 "notes": "C4 E4 G4:2 | C4+E4+G4:4", "repeat": 8 } ] }

#include "platform/engine/Types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kiko {

enum class Wave { sine, square, triangle, saw, noise };
constexpr auto EnumNames(Wave) {
    return std::to_array<EnumEntry<Wave>>({{Wave::sine, "sine"},
                                           {Wave::square, "square"},
                                           {Wave::triangle, "triangle"},
                                           {Wave::saw, "saw"},
                                           {Wave::noise, "noise"}});
}

enum class FilterType { none, lowpass, highpass, bandpass };
constexpr auto EnumNames(FilterType) {
    return std::to_array<EnumEntry<FilterType>>({{FilterType::none, "none"},
                                                 {FilterType::lowpass, "lowpass"},
                                                 {FilterType::highpass, "highpass"},
                                                 {FilterType::bandpass, "bandpass"}});
}

/// A resonant filter whose cutoff slides exponentially from `cutoff` to `to` (Hz) over the layer.
struct SoundFilter {
    FilterType type = FilterType::none;
    float cutoff = 1000;
    /// Cutoff at the layer's end; 0: stays at `cutoff`.
    float to = 0;
    /// Resonance (0.5 flat .. 10 ringing).
    float q = 0.7f;

    static void Describe(TypeInfo<SoundFilter>& t) {
        t.Field("type", &SoundFilter::type);
        t.Field("cutoff", &SoundFilter::cutoff);
        t.Field("to", &SoundFilter::to);
        t.Field("q", &SoundFilter::q);
    }
};

/// One sounding event as written in a clip file. Times are seconds, frequencies Hz.
struct SoundLayer {
    Wave wave = Wave::sine;
    float start = 0;
    float duration = 0.2f;
    float freq = 440;
    /// Frequency at the end (exponential slide); 0: see `bend`.
    float to = 0;
    /// Slide over the layer in semitones when `to` is 0 (instruments: a kick drum bends down).
    float bend = 0;
    /// Envelope: rise, fall to `sustain`, and a fade over the layer's last `release` seconds.
    float attack = 0.005f;
    float decay = 0;
    float sustain = 1;
    float release = 0.02f;
    float volume = 0.5f;
    /// Pulse width of the square wave (0..1).
    float duty = 0.5f;
    /// Vibrato: rate (Hz) and depth (semitones).
    float vibrato = 0;
    float vibratoDepth = 0;
    /// Tremolo: rate (Hz) and depth (0..1).
    float tremolo = 0;
    float tremoloDepth = 0;
    SoundFilter filter;
    /// Plays the layer this many times, `every` seconds apart, each start moved by up to
    /// `jitter` × `every` and its volume varied as much (deterministically).
    int repeat = 1;
    float every = 0;
    float jitter = 0;

    static void Describe(TypeInfo<SoundLayer>& t);
};

/// A line of notes played on one instrument. `notes`: words `C4`, `F#3`, `Bb2` (pitch), `X` (the
/// instrument's own `freq`), `R` (rest), chords joined by `+` (`C4+E4+G4`), each optionally
/// followed by `:BEATS` (default 1); `|` marks bars and is ignored.
struct SoundTrack {
    SoundLayer instrument;
    std::string notes;
    /// Plays the notes this many times in a row.
    int repeat = 1;
    /// Beats of silence before the track begins.
    float offset = 0;

    static void Describe(TypeInfo<SoundTrack>& t) {
        t.Field("instrument", &SoundTrack::instrument);
        t.Field("notes", &SoundTrack::notes);
        t.Field("repeat", &SoundTrack::repeat);
        t.Field("offset", &SoundTrack::offset);
    }
};

/// A clip's description as its file holds it.
struct SoundDescription {
    std::vector<SoundLayer> layers;
    /// Beats per minute of the tracks.
    float tempo = 120;
    std::vector<SoundTrack> tracks;

    static void Describe(TypeInfo<SoundDescription>& t) {
        t.Field("layers", &SoundDescription::layers);
        t.Field("tempo", &SoundDescription::tempo);
        t.Field("tracks", &SoundDescription::tracks);
    }
};

/// The compiled, immutable sound: layers with their start and end, sorted by start.
struct Sound {
    /// How many layers may sound at once in one voice.
    static constexpr int kMaxPolyphony = 24;

    std::vector<SoundLayer> layers;
    /// Seconds from the start to the end of the last layer.
    double length = 0;
};

/// Compiles `description`; a fault (a negative duration, a frequency out of range, a bad note,
/// more than kMaxPolyphony layers at once, nothing to hear) is a DataError at its JSON path.
[[nodiscard]] Sound CompileSound(const SoundDescription& description, ReadContext& context);

/// The synthesis state of one playing sound: where it is, and each sounding layer's oscillator,
/// filter and noise state. Fixed size: rendering never allocates.
class SoundRenderer {
public:
    /// Starts `sound` (which must outlive the playback) `offset` seconds in, at `rate` Hz.
    void Start(const Sound* sound, int rate, double offset = 0);
    /// Adds the next `frames` samples of the sound to `out` (mono); returns the frames written,
    /// fewer than asked at the sound's end. With `loop` it goes on from the start.
    int Render(float* out, int frames, bool loop);
    [[nodiscard]] bool Finished() const { return m_sound == nullptr; }
    [[nodiscard]] std::int64_t Position() const { return m_position; }

private:
    struct Active {
        const SoundLayer* layer;
        std::int64_t begin;  // first frame of the layer in the sound
        std::int64_t end;
        double phase;
        double freq;       // current frequency
        double freqStep;   // factor per frame (slide)
        double cutoff;     // current cutoff
        double cutoffStep; // factor per frame
        float a1, a2, a3, k;  // filter coefficients, refreshed while the cutoff slides
        float ic1, ic2;       // filter state
        std::uint32_t noise;
    };
    void Seek(double offset);
    void Begin(std::size_t index);
    void Tune(Active& a) const;
    float Sample(Active& a, std::int64_t frame) const;

    const Sound* m_sound = nullptr;
    int m_rate = 48000;
    std::int64_t m_position = 0;
    std::int64_t m_length = 0;
    std::size_t m_next = 0;  // next layer to begin
    std::array<Active, Sound::kMaxPolyphony> m_active{};
    int m_count = 0;
};

}  // namespace kiko
