/*
 * Compiles a sound description into a flat list of layers sorted by start, then synthesises that
 * list sample by sample. CompileSound checks each layer, spells out repeats and notes through
 * Expand, and works out the length and the overlap. SoundRenderer walks the list with m_next and
 * keeps the layers now sounding in m_active, relying on the sorted starts and on end frequencies
 * already being resolved. Start must come before Render, and the Sound must stay in place while it
 * is rendered, because active layers point into it.
 */
#include "platform/audio/Sound.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <queue>

namespace kiko {

void SoundLayer::Describe(TypeInfo<SoundLayer>& t) {
    t.Field("wave", &SoundLayer::wave);
    t.Field("start", &SoundLayer::start);
    t.Field("duration", &SoundLayer::duration);
    t.Field("freq", &SoundLayer::freq);
    t.Field("to", &SoundLayer::to);
    t.Field("bend", &SoundLayer::bend);
    t.Field("attack", &SoundLayer::attack);
    t.Field("decay", &SoundLayer::decay);
    t.Field("sustain", &SoundLayer::sustain);
    t.Field("release", &SoundLayer::release);
    t.Field("volume", &SoundLayer::volume);
    t.Field("duty", &SoundLayer::duty);
    t.Field("vibrato", &SoundLayer::vibrato);
    t.Field("vibratoDepth", &SoundLayer::vibratoDepth);
    t.Field("tremolo", &SoundLayer::tremolo);
    t.Field("tremoloDepth", &SoundLayer::tremoloDepth);
    t.Field("filter", &SoundLayer::filter);
    t.Field("repeat", &SoundLayer::repeat);
    t.Field("every", &SoundLayer::every);
    t.Field("jitter", &SoundLayer::jitter);
}

namespace {

constexpr double kLongest = 600;       // seconds: longer is a fault in the file, not a sound
constexpr float kHighest = 20000;      // Hz
constexpr int kMostRepeats = 1000;
constexpr std::size_t kMostLayers = 20000;  // the longest music is under a thousand notes
constexpr double kTwoPi = 2 * std::numbers::pi;

// Fails at `key` of the current object unless `ok`.
void Require(ReadContext& c, std::string_view key, bool ok, std::string_view expected, float value) {
    if (ok) return;
    ReadContext::Scope scope(c, key);
    c.Fail(expected, Json(value));
}

// Each range is written as what is accepted, so a NaN compares false and is refused too.
// Frequency, cutoff and q exclude 0 because the renderer divides by them, while 0 is allowed for
// `to`, where it means no explicit end.
void CheckLayer(const SoundLayer& l, ReadContext& c, bool instrument) {
    Require(c, "duration", l.duration >= 0 && l.duration <= kLongest, "a duration from 0 to 600 s", l.duration);
    Require(c, "start", l.start >= 0 && l.start <= kLongest, "a start from 0 to 600 s", l.start);
    Require(c, "freq", l.freq > 0 && l.freq < kHighest, "a frequency above 0 and below 20000 Hz", l.freq);
    Require(c, "to", l.to >= 0 && l.to < kHighest, "a frequency from 0 to 20000 Hz (0: no slide)", l.to);
    Require(c, "bend", std::abs(l.bend) <= 96, "a bend within 96 semitones", l.bend);
    for (const auto& [key, value] : {std::pair{"attack", l.attack}, {"decay", l.decay}, {"release", l.release}})
        Require(c, key, value >= 0 && value <= kLongest, "a duration from 0 to 600 s", value);
    Require(c, "sustain", l.sustain >= 0 && l.sustain <= 1, "a level from 0 to 1", l.sustain);
    Require(c, "volume", l.volume >= 0 && l.volume <= 4, "a volume from 0 to 4", l.volume);
    Require(c, "duty", l.duty > 0 && l.duty < 1, "a pulse width above 0 and below 1", l.duty);
    Require(c, "vibrato", l.vibrato >= 0 && l.vibrato < 100, "a rate from 0 to 100 Hz", l.vibrato);
    Require(c, "vibratoDepth", std::abs(l.vibratoDepth) <= 24, "a depth within 24 semitones", l.vibratoDepth);
    Require(c, "tremolo", l.tremolo >= 0 && l.tremolo < 100, "a rate from 0 to 100 Hz", l.tremolo);
    Require(c, "tremoloDepth", l.tremoloDepth >= 0 && l.tremoloDepth <= 1, "a depth from 0 to 1", l.tremoloDepth);
    Require(c, "every", l.every >= 0 && l.every <= kLongest, "a period from 0 to 600 s", l.every);
    Require(c, "jitter", l.jitter >= 0 && l.jitter <= 1, "a jitter from 0 to 1", l.jitter);
    Require(c, "repeat", l.repeat >= 1 && l.repeat <= kMostRepeats, "a count from 1 to 1000",
            static_cast<float>(l.repeat));
    // ExpandTrack overwrites the start of every note, and a count above 1 would multiply each note
    // when it reaches Expand.
    if (instrument && (l.start != 0 || l.repeat != 1)) {
        ReadContext::Scope scope(c, l.start != 0 ? "start" : "repeat");
        c.Fail("an instrument takes its start and count from the notes");
    }
    // Without a filter type these values never reach the signal, so they are left unchecked.
    if (l.filter.type != FilterType::none) {
        ReadContext::Scope scope(c, "filter");
        const SoundFilter& f = l.filter;
        Require(c, "cutoff", f.cutoff > 0 && f.cutoff < kHighest, "a cutoff above 0 and below 20000 Hz", f.cutoff);
        Require(c, "to", f.to >= 0 && f.to < kHighest, "a cutoff from 0 to 20000 Hz (0: no slide)", f.to);
        Require(c, "q", f.q >= 0.1f && f.q <= 20, "a resonance from 0.1 to 20", f.q);
    }
}

// A small deterministic hash for the jitter of repeats: the same file always sounds the same.
float Jitter(std::uint32_t seed) {
    seed ^= seed >> 16;
    seed *= 0x7feb352dU;
    seed ^= seed >> 15;
    seed *= 0x846ca68bU;
    seed ^= seed >> 16;
    // The low 24 bits fit a float exactly, so 0 maps to -1 and 0xffffff to 1.
    return static_cast<float>(seed & 0xffffff) / static_cast<float>(0xffffff) * 2 - 1;  // -1..1
}

// Adds `layer` (its repeats spelled out) to `out`, with the slide's end frequency resolved.
void Expand(SoundLayer layer, std::vector<SoundLayer>& out, ReadContext& c) {
    // Counted before any copy is made. Notes come through here one by one, so the limit covers
    // layers and notes together.
    if (out.size() + static_cast<std::size_t>(layer.repeat) > kMostLayers)
        c.Fail(fmt::format("cannot be rendered: more than {} layers and notes", kMostLayers));
    // With no explicit end the bend decides, in semitones: 440 Hz bent by 12 ends at 880 Hz, and a
    // bend of 0 ends where it began. Begin needs this nonzero end for its ratio.
    if (layer.to == 0) layer.to = layer.freq * std::pow(2.0f, layer.bend / 12);
    const int repeats = layer.repeat;
    const float start = layer.start;
    const float volume = layer.volume;
    layer.repeat = 1;
    for (int i = 0; i < repeats; ++i) {
        SoundLayer copy = layer;
        // The seed depends on the place in the list and the repeat number, so adding a layer
        // earlier in the file changes the jitter of those after it.
        const auto seed = static_cast<std::uint32_t>(out.size() * 2654435761U + static_cast<std::uint32_t>(i));
        copy.start = start + static_cast<float>(i) * layer.every;
        // The first copy keeps its exact start. With `every` 0.5 and jitter 0.2 the later ones
        // move by up to 0.1 s either way.
        if (layer.jitter > 0 && i > 0) copy.start += Jitter(seed) * layer.jitter * layer.every;
        copy.start = std::max(copy.start, 0.0f);
        // Jitter only lowers the volume: 0.2 gives between 0.8 and 1 times the layer's own, the
        // first copy included. The changed seed draws a second value, so loudness does not follow
        // the shift in time.
        if (layer.jitter > 0) copy.volume = volume * (1 - layer.jitter * 0.5f * (1 + Jitter(seed ^ 0x9e3779b9U)));
        out.push_back(copy);
    }
}

// The frequency of a note word ("C4", "F#3", "Bb2"), or 0 when it is none.
float NoteFrequency(std::string_view word) {
    // Counted from C, because that is where the octave number changes.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (word.size() < 2 || word[0] < 'A' || word[0] > 'G') return 0;
    int semitone = kSemitones[word[0] - 'A'];
    std::size_t i = 1;
    if (word[i] == '#' || word[i] == 'b') semitone += word[i++] == '#' ? 1 : -1;
    // Exactly one octave digit must end the word, so "C#" and "C10" are both refused.
    if (i + 1 != word.size() || word[i] < '0' || word[i] > '8') return 0;
    // A4 is 69 in this numbering. C4 is 12 × 5 + 0 = 60, about 261.6 Hz, and B#3 comes to the same
    // 60 because the accidental may cross the octave.
    const int midi = 12 * (word[i] - '0' + 1) + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

// Spells the track's notes out as layers; returns the beats it spans.
double ExpandTrack(const SoundTrack& track, double beat, std::vector<SoundLayer>& out, ReadContext& c) {
    // Counted in beats and carried on from pass to pass, so repeats follow one another and the
    // offset applies once.
    double at = track.offset;
    for (int pass = 0; pass < track.repeat; ++pass) {
        std::size_t i = 0;
        const std::string& text = track.notes;
        while (i < text.size()) {
            // A bar line only separates words, as a space does; it adds no beats.
            if (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '|') {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '|') ++end;
            const std::string_view word(text.data() + i, end - i);
            i = end;
            std::string_view pitches = word;
            double beats = 1;
            if (const std::size_t colon = word.find(':'); colon != std::string_view::npos) {
                pitches = word.substr(0, colon);
                const std::string count(word.substr(colon + 1));
                char* stop = nullptr;
                beats = std::strtod(count.c_str(), &stop);
                // The whole count must be a number, so "C4:2x" is refused. The negated range also
                // catches NaN, which strtod accepts as a word.
                if (count.empty() || *stop != '\0' || !(beats > 0 && beats <= 64)) {
                    ReadContext::Scope scope(c, "notes");
                    c.Fail("notes whose beats are above 0 and at most 64", Json(std::string(word)));
                }
            }
            if (pitches != "R") {
                std::size_t p = 0;
                // Running up to and including the end makes an empty last pitch visible, so "C4+"
                // is refused instead of passing as C4.
                while (p <= pitches.size()) {
                    const std::size_t plus = std::min(pitches.find('+', p), pitches.size());
                    const std::string_view pitch = pitches.substr(p, plus - p);
                    const float freq = pitch == "X" ? track.instrument.freq : NoteFrequency(pitch);
                    if (freq <= 0 || freq >= kHighest) {
                        ReadContext::Scope scope(c, "notes");
                        c.Fail("notes like C4, F#3, Bb2, X or R, joined by + and followed by :BEATS",
                               Json(std::string(word)));
                    }
                    SoundLayer note = track.instrument;
                    // At 120 beats a minute a beat is 0.5 s, so "C4:2" at beat 3 starts at 1.5 s
                    // and lasts 1 s. The pitches of a chord share this start.
                    note.start = static_cast<float>(at * beat);
                    note.duration = static_cast<float>(beats * beat);
                    note.freq = freq;
                    // Clearing the end makes Expand bend from this note's own pitch; the
                    // instrument's fixed end would pull all notes to one frequency.
                    note.to = 0;
                    Expand(note, out, c);
                    p = plus + 1;
                }
            }
            // Moves once per word, after all pitches of a chord, and for a rest as well.
            at += beats;
        }
    }
    return at;
}

}  // namespace

Sound CompileSound(const SoundDescription& d, ReadContext& c) {
    Sound sound;
    {
        ReadContext::Scope scope(c, "layers");
        for (std::size_t i = 0; i < d.layers.size(); ++i) {
            ReadContext::Scope item(c, i);
            CheckLayer(d.layers[i], c, false);
            Expand(d.layers[i], sound.layers, c);
        }
    }
    if (!d.tracks.empty()) {
        // Checked only when there are tracks, since plain layers are timed in seconds.
        if (!(d.tempo >= 10 && d.tempo <= 600)) {
            ReadContext::Scope scope(c, "tempo");
            c.Fail("a tempo from 10 to 600 beats a minute", Json(d.tempo));
        }
        ReadContext::Scope scope(c, "tracks");
        const double beat = 60.0 / d.tempo;
        for (std::size_t i = 0; i < d.tracks.size(); ++i) {
            ReadContext::Scope item(c, i);
            const SoundTrack& track = d.tracks[i];
            {
                ReadContext::Scope inner(c, "instrument");
                CheckLayer(track.instrument, c, true);
            }
            Require(c, "repeat", track.repeat >= 1 && track.repeat <= kMostRepeats, "a count from 1 to 1000",
                    static_cast<float>(track.repeat));
            Require(c, "offset", track.offset >= 0, "an offset of 0 beats or more", track.offset);
            const double beats = ExpandTrack(track, beat, sound.layers, c);
            // A closing rest counts, so a looped sound can hold silence before it starts again.
            sound.length = std::max(sound.length, beats * beat);  // a track ends with its last beat
        }
    }
    // The renderer stops looking at the first layer that is not due yet, so starts must ascend.
    // The stable sort keeps layers with equal starts in the order they were added.
    std::stable_sort(sound.layers.begin(), sound.layers.end(),
                     [](const SoundLayer& a, const SoundLayer& b) { return a.start < b.start; });
    // The most layers sounding at once must fit one voice.
    std::priority_queue<double, std::vector<double>, std::greater<>> ends;
    // The heap has the earliest end on top. Each layer first drops those that finished by its
    // start, so what remains, with itself, is the overlap; one ending at 1.0 s and one starting at
    // 1.0 s do not overlap.
    for (const SoundLayer& l : sound.layers) {
        sound.length = std::max(sound.length, static_cast<double>(l.start) + l.duration);
        while (!ends.empty() && ends.top() <= l.start) ends.pop();
        ends.push(static_cast<double>(l.start) + l.duration);
        if (ends.size() > static_cast<std::size_t>(Sound::kMaxPolyphony))
            c.Fail(fmt::format("cannot be rendered: more than {} layers sound at once at {:.3f} s",
                               Sound::kMaxPolyphony, l.start));
    }
    // Layers may have a duration of 0, so even a list with entries can come to nothing.
    if (!(sound.length > 0)) c.Fail("cannot be rendered: it has no layer or note that lasts");
    if (sound.length > kLongest) c.Fail(fmt::format("cannot be rendered: {:.1f} s is longer than 600 s", sound.length));
    return sound;
}

// ---- Rendering ----------------------------------------------------------------------------

void SoundRenderer::Start(const Sound* sound, int rate, double offset) {
    m_sound = sound;
    m_rate = rate;
    m_count = 0;
    // The end is kept in whole frames. Without a sound it is 0, and Render returns at once.
    m_length = sound ? static_cast<std::int64_t>(std::llround(sound->length * rate)) : 0;
    if (sound) Seek(offset);
}

void SoundRenderer::Seek(double offset) {
    // An offset past the end lands on the last position, where Render finishes at once or, when
    // looping, begins again from 0.
    m_position = std::clamp<std::int64_t>(std::llround(offset * m_rate), 0, m_length);
    m_count = 0;
    m_next = 0;
    // Layers that began before the offset and still sound start mid-way.
    const auto& layers = m_sound->layers;
    // Strictly before the position: a layer starting right on it is left to Render, so it is not
    // begun twice.
    while (m_next < layers.size() && std::llround(layers[m_next].start * m_rate) < m_position) {
        const SoundLayer& l = layers[m_next];
        if (std::llround((l.start + l.duration) * m_rate) > m_position && m_count < Sound::kMaxPolyphony) Begin(m_next);
        ++m_next;
    }
}

// Takes the next slot of m_active without a check, so callers must first see that one is free.
void SoundRenderer::Begin(std::size_t index) {
    const SoundLayer& l = m_sound->layers[index];
    Active& a = m_active[m_count++];
    a.layer = &l;
    a.begin = std::llround(l.start * m_rate);
    // Even a layer shorter than a frame gets one, which keeps the exponents below finite.
    a.end = std::max(a.begin + 1, static_cast<std::int64_t>(std::llround((l.start + l.duration) * m_rate)));
    const double frames = static_cast<double>(a.end - a.begin);
    // Render may begin a layer in the middle of a chunk, when m_position still lies before it, so
    // the count is held at 0.
    const double into = static_cast<double>(std::max<std::int64_t>(0, m_position - a.begin));
    // A slide is a constant ratio per frame, even in pitch rather than in Hz: from 440 to 880 Hz
    // it passes about 622 Hz half way, not 660.
    a.freqStep = std::pow(static_cast<double>(l.to) / l.freq, 1.0 / frames);
    a.freq = l.freq * std::pow(a.freqStep, into);
    const double cutoffTo = l.filter.to > 0 ? l.filter.to : l.filter.cutoff;
    a.cutoffStep = std::pow(cutoffTo / l.filter.cutoff, 1.0 / frames);
    a.cutoff = l.filter.cutoff * std::pow(a.cutoffStep, into);
    a.phase = 0;
    a.ic1 = a.ic2 = 0;
    // Seeded from the index, so simultaneous noise layers differ from each other while every
    // replay gives the same noise.
    a.noise = 0x9e3779b9U ^ static_cast<std::uint32_t>(index * 0x85ebca6bU + 1);
    if (a.noise == 0) a.noise = 1;  // xorshift stays at 0 forever
    Tune(a);
}

// Works out the state-variable filter's coefficients for the current cutoff, which must be done
// again whenever the cutoff moves.
void SoundRenderer::Tune(Active& a) const {
    if (a.layer->filter.type == FilterType::none) return;
    // The tangent grows without bound at half the sample rate, so the cutoff stops just below: at
    // 22050 Hz that is 10804.5 Hz.
    const double nyquist = 0.49 * m_rate;
    const auto g = static_cast<float>(std::tan(std::numbers::pi * std::min(a.cutoff, nyquist) / m_rate));
    a.k = 1.0f / a.layer->filter.q;
    a.a1 = 1.0f / (1.0f + g * (g + a.k));
    a.a2 = g * a.a1;
    a.a3 = g * a.a2;
}

// Each call moves the layer's phase, noise, slide and filter on by one frame, so it must be called
// once per frame and in order. It can be const because that state lives in `a`.
float SoundRenderer::Sample(Active& a, std::int64_t frame) const {
    const SoundLayer& l = *a.layer;
    const double t = static_cast<double>(frame - a.begin) / m_rate;
    const double length = static_cast<double>(a.end - a.begin) / m_rate;
    float x = 0;
    if (l.wave == Wave::noise) {
        a.noise ^= a.noise << 13;
        a.noise ^= a.noise >> 17;
        a.noise ^= a.noise << 5;
        // Dividing the 32-bit value by half its range and taking 1 away gives -1..1.
        x = static_cast<float>(a.noise) / 2147483648.0f - 1.0f;
    } else {
        const double p = a.phase;
        switch (l.wave) {
            case Wave::sine: x = static_cast<float>(std::sin(kTwoPi * p)); break;
            case Wave::square: x = p < l.duty ? 1.0f : -1.0f; break;
            case Wave::triangle: x = static_cast<float>(4 * std::abs(p - 0.5) - 1); break;
            case Wave::saw: x = static_cast<float>(2 * p - 1); break;
            case Wave::noise: break;
        }
        double freq = a.freq;
        // Vibrato bends a copy, so the slide underneath is not disturbed. A depth of 1 semitone
        // swings 440 Hz between about 415 and 466 Hz.
        if (l.vibrato > 0) freq *= std::pow(2.0, l.vibratoDepth / 12.0 * std::sin(kTwoPi * l.vibrato * t));
        a.phase += freq / m_rate;
        // The wave formulas expect a phase from 0 up to 1, so whole cycles are taken off.
        a.phase -= std::floor(a.phase);
    }
    a.freq *= a.freqStep;
    if (l.filter.type != FilterType::none) {
        // ic1 and ic2 carry the filter's memory between frames. One pass yields the band (v1) and
        // the low part (v2), and the high part is what remains of the input.
        const float v3 = x - a.ic2;
        const float v1 = a.a1 * a.ic1 + a.a2 * v3;
        const float v2 = a.ic2 + a.a2 * a.ic1 + a.a3 * v3;
        a.ic1 = 2 * v1 - a.ic1;
        a.ic2 = 2 * v2 - a.ic2;
        switch (l.filter.type) {
            case FilterType::lowpass: x = v2; break;
            case FilterType::highpass: x = x - a.k * v1 - v2; break;
            case FilterType::bandpass: x = v1; break;
            case FilterType::none: break;
        }
        if (a.cutoffStep != 1.0) {
            a.cutoff *= a.cutoffStep;
            // Retuning takes a tangent, so it is done every 16 frames, counted from the layer's
            // begin, although the cutoff itself moves every frame.
            if (((frame - a.begin) & 15) == 0) Tune(a);
        }
    }
    // Envelope: attack, decay to sustain, release over the last `release` seconds.
    double env = l.sustain;
    // With attack 0.1, decay 0.2 and sustain 0.5 the level is 0.5 at 0.05 s, 0.75 at 0.2 s and 0.5
    // from 0.3 s. An attack or decay of 0 skips its branch, so nothing is divided by 0.
    if (t < l.attack) env = t / l.attack;
    else if (t < l.attack + l.decay) env = 1 - (1 - l.sustain) * (t - l.attack) / l.decay;
    // The release lies inside the duration and scales whatever level the attack or decay has
    // reached: in a 1 s layer with release 0.2 the level is halved at 0.9 s.
    if (l.release > 0 && t > length - l.release) env *= std::max(0.0, (length - t) / l.release);
    // Starts at full level and dips once per cycle; a depth of 0.4 goes down to 0.6.
    if (l.tremolo > 0) env *= 1 - l.tremoloDepth * 0.5 * (1 - std::cos(kTwoPi * l.tremolo * t));
    return static_cast<float>(x * env * l.volume);
}

// Adds to `out`, so the caller must clear it. The result is less than `frames` when a sound that
// does not loop ends, and 0 without a sound.
int SoundRenderer::Render(float* out, int frames, bool loop) {
    int written = 0;
    while (m_sound && written < frames) {
        const auto& layers = m_sound->layers;
        // Stops at the sound's end: asked for 256 frames with 100 left, it makes 100 and then
        // wraps round or finishes.
        const int chunk = static_cast<int>(std::min<std::int64_t>(frames - written, m_length - m_position));
        for (int i = 0; i < chunk; ++i) {
            const std::int64_t frame = m_position + i;
            while (m_next < layers.size() && std::llround(layers[m_next].start * m_rate) <= frame) {
                if (m_count < Sound::kMaxPolyphony) Begin(m_next);
                ++m_next;
            }
            float sum = 0;
            for (int k = 0; k < m_count;) {
                Active& a = m_active[k];
                if (frame >= a.end) {
                    // `k` stays where it is, so the layer moved here is sampled in this frame too.
                    a = m_active[--m_count];  // ended: its slot goes to the last one
                    continue;
                }
                sum += Sample(a, frame);
                ++k;
            }
            out[written + i] += sum;
        }
        written += chunk;
        m_position += chunk;
        if (m_position < m_length) continue;
        if (!loop) {
            // Later calls then return 0 until Start gives a new sound.
            m_sound = nullptr;
            m_count = 0;
            break;
        }
        // Looping begins the list afresh with no layer carried over, so every full pass makes the
        // same samples.
        m_position = 0;
        m_next = 0;
        m_count = 0;
    }
    return written;
}

}  // namespace kiko
