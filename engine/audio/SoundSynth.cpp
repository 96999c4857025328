/*
 * Turns recipes into mono samples by additive mixing. Render sizes the buffer with SampleCount,
 * then one Renderer walks the parts in order: Part works out start times and gains, Voice or Noise
 * makes each sound in a buffer of its own, and Add mixes it in. A voice is shaped by its envelope,
 * then filtered, then quantised. PartEnd repeats the timing of Part without making samples, so a
 * change to one needs the same change in the other.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// FNV-1a hash. Render seeds noise from the hash of the clip name, so changing it changes how noise
// parts without a seed of their own sound.
std::uint32_t Fnv1a(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Its own generator, so building clips never moves the game's shared random stream.
struct XorShift32 {
    std::uint32_t state;
    // A state of zero would stay zero through the shifts and xors, so a zero seed is swapped for a
    // fixed one.
    explicit XorShift32(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

// Expects the phase in cycles, from 0 up to 1, not in radians. The triangle starts at its peak:
// phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
float WaveSample(Waveform wave, double phase, float duty) {
    switch (wave) {
    case Waveform::Sine: return std::sin(float(kTwoPi * phase));
    case Waveform::Square: return phase < duty ? 1.0f : -1.0f;
    case Waveform::Triangle: return float(4.0 * std::abs(phase - 0.5) - 1.0);
    case Waveform::Saw: return float(2.0 * phase - 1.0);
    }
    return 0;
}

class Biquad {
public:
    Biquad(const Filter& f, int sampleRate) : _f(f), _sr(sampleRate) {
        if (_f.kind != FilterKind::None) Set(_f.cutoff);
    }
    float Process(float x, float t, float gate) {
        if (_f.kind == FilterKind::None) return x;
        // A sweep recomputes the coefficients on every 16th sample only. The filter history is
        // kept, so the output runs on through the change.
        if (_f.cutoffTo > 0 && (_n++ % 16) == 0) {
            float k = gate > 0 ? std::min(t / gate, 1.0f) : 1.0f;
            // The sweep is even in octaves: from 200 to 800 Hz it passes 400 Hz halfway through
            // the gate, then stays at 800 Hz for the release.
            Set(_f.cutoff * std::pow(_f.cutoffTo / _f.cutoff, k));
        }
        double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
        _x2 = _x1;
        _x1 = x;
        _y2 = _y1;
        _y1 = y;
        return float(y);
    }

private:
    void Set(double cutoff) {
        // The upper limit stays below half the sample rate, past which sin(w) would turn negative;
        // at 44100 Hz it is 19845 Hz.
        cutoff = std::clamp(cutoff, 20.0, 0.45 * _sr);
        double q = std::max(0.05f, _f.q);
        double w = kTwoPi * cutoff / _sr, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        double b0 = 0, b1 = 0, b2 = 0, a0 = 1 + alpha;
        switch (_f.kind) {
        case FilterKind::LowPass: b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2; break;
        case FilterKind::HighPass: b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2; break;
        case FilterKind::BandPass: b0 = alpha, b1 = 0, b2 = -alpha; break;
        case FilterKind::None: break;
        }
        _b0 = b0 / a0, _b1 = b1 / a0, _b2 = b2 / a0;
        _a1 = -2 * cw / a0, _a2 = (1 - alpha) / a0;
    }

    Filter _f;
    int _sr;
    unsigned _n = 0;
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

float Crush(float s, int bits) {
    if (bits <= 0 || bits >= 24) return s;
    // Levels on each side of zero: 8 bits give 127, so 0.5 becomes 64 / 127. One bit would give 0
    // and a division by zero, hence the minimum of 1.
    float steps = float((1 << (bits - 1)) - 1);
    if (steps < 1) steps = 1;
    return std::round(s * steps) / steps;
}

struct Renderer {
    std::vector<float>& out;
    int sr;
    bool wrap;
    std::uint32_t nameSeed;
    std::uint32_t noiseCount = 0;

    // Mixes a voice in without growing the buffer. Samples before the clip's start are dropped;
    // those past its end are dropped too, or folded back when wrap is set: in a clip of 44100
    // samples, index 44200 lands on 100. The empty check also keeps the modulo from dividing by
    // zero.
    void Add(const std::vector<float>& voice, double startSeconds, float gain) {
        if (out.empty()) return;
        const long long n = static_cast<long long>(out.size());
        long long at = std::llround(startSeconds * sr);
        for (std::size_t i = 0; i < voice.size(); ++i) {
            long long k = at + static_cast<long long>(i);
            if (k < 0) continue;
            if (k >= n) {
                if (!wrap) break;
                k %= n;
            }
            out[static_cast<std::size_t>(k)] += voice[i] * gain;
        }
    }

    std::vector<float> Voice(const SynthPart& p, float freq, float gate) {
        const Envelope& env = p.envelope;
        const float total = gate + std::max(0.0f, env.release);
        std::vector<float> v(static_cast<std::size_t>(std::ceil(std::max(0.0f, total) * sr)));
        Biquad filter(p.filter, sr);
        const bool steady = p.slide == 0 && (p.vibratoDepth == 0 || p.vibratoRate == 0);
        double phase = 0, f = freq;
        const float dt = 1.0f / float(sr);
        for (std::size_t i = 0; i < v.size(); ++i) {
            const float t = float(i) * dt;
            // Glides and vibrato move slowly: their pitch is worked out every 16 samples.
            if (!steady && (i % 16) == 0) {
                // The slide is complete at the end of the gate and holds through the release: with
                // a slide of 12, 440 Hz has risen to about 622 Hz halfway and to 880 Hz at the
                // end.
                float glide = gate > 0 ? std::min(t / gate, 1.0f) * p.slide : p.slide;
                float vib = p.vibratoDepth * std::sin(float(kTwoPi) * p.vibratoRate * t);
                f = freq * std::exp2((glide + vib) / 12.0f);
            }
            float s = WaveSample(p.wave, phase, p.duty) * env.Level(t, gate);
            // Summing the phase step by step keeps the wave continuous when f changes.
            phase += f / sr;
            if (phase >= 1) phase -= std::floor(phase);
            v[i] = Crush(filter.Process(s, t, gate), p.bits);
        }
        return v;
    }

    std::vector<float> Noise(const SynthPart& p) {
        const Envelope& env = p.envelope;
        const float gate = p.duration;
        std::vector<float> v(static_cast<std::size_t>(std::ceil(std::max(0.0f, gate + env.release) * sr)));
        // The counter rises only for unseeded noise, so each such noise in a clip, repeats
        // included, gets another seed, while a seeded part repeats the same samples. An unseeded
        // part added ahead of others changes how those sound.
        XorShift32 rng(p.seed ? p.seed : nameSeed ^ (0x85EBCA6Bu * ++noiseCount));
        Biquad filter(p.filter, sr);
        float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0, brown = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const float t = float(i) / float(sr);
            float w = rng.Next(), s = w;
            if (p.noise == NoiseColor::Pink) {
                b0 = 0.99886f * b0 + w * 0.0555179f;
                b1 = 0.99332f * b1 + w * 0.0750759f;
                b2 = 0.96900f * b2 + w * 0.1538520f;
                b3 = 0.86650f * b3 + w * 0.3104856f;
                b4 = 0.55000f * b4 + w * 0.5329522f;
                b5 = -0.7616f * b5 - w * 0.0168980f;
                s = (b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362f) * 0.11f;
                b6 = w * 0.115926f;
            } else if (p.noise == NoiseColor::Brown) {
                // The division leaks a little of the sum at each step, which holds brown within -1
                // to 1 instead of letting it drift.
                brown = (brown + 0.02f * w) / 1.02f;
                s = brown * 3.5f;
            }
            s *= env.Level(t, gate);
            v[i] = Crush(filter.Process(s, t, gate), p.bits);
        }
        return v;
    }

    void Part(const SynthPart& p, double offset) {
        const int repeat = std::max(1, p.repeat);
        for (int r = 0; r < repeat; ++r) {
            const double at = offset + p.start + double(r) * p.every;
            switch (p.kind) {
            case SynthPart::Kind::Tone:
                for (float f : p.freqs) Add(Voice(p, f, p.duration), at, p.volume);
                break;
            case SynthPart::Kind::Chord: {
                // Notes of a chord share the part's volume, so adding notes does not clip.
                const float gain = p.volume / std::sqrt(float(std::max<std::size_t>(1, p.freqs.size())));
                for (std::size_t k = 0; k < p.freqs.size(); ++k)
                    Add(Voice(p, p.freqs[k], p.duration), at + double(k) * p.strum, gain);
                break;
            }
            case SynthPart::Kind::Noise: Add(Noise(p), at, p.volume); break;
            case SynthPart::Kind::Sequence: {
                const double beat = 60.0 / std::max(1.0f, p.bpm);
                double t = at;
                for (const SequenceStep& step : p.steps) {
                    // At 120 bpm a one-beat step lasts 0.5 s; with a gate of 0.9 its notes are
                    // held for 0.45 s, yet t moves on by the full 0.5 s. A rest has no notes and
                    // only moves t.
                    const float len = float(step.beats * beat);
                    const float gain = p.volume / std::sqrt(float(std::max<std::size_t>(1, step.freqs.size())));
                    for (float f : step.freqs) Add(Voice(p, f, len * p.gate), t, gain);
                    t += len;
                }
                break;
            }
            case SynthPart::Kind::Layer:
                for (const SynthPart& child : p.parts) {
                    // Works on a copy because the recipe is const. Volumes multiply down the
                    // layers: a child at 0.5 in a layer at 0.5 plays at 0.25.
                    SynthPart scaled = child;
                    scaled.volume *= p.volume;
                    Part(scaled, at);
                }
                break;
            }
        }
    }
};

} // namespace

// The release fades from the level reached when the gate ends, not from the sustain level, so a
// short note does not jump: with an attack of 0.1 and a gate of 0.05 it fades from 0.5.
float Envelope::Level(float t, float gate) const {
    auto held = [this](float x) {
        if (x < attack) return attack > 0 ? x / attack : 1.0f;
        x -= attack;
        if (x < decay) return 1.0f - (1.0f - sustain) * x / decay;
        return sustain;
    };
    if (t < 0) return 0;
    if (t < gate) return held(t);
    if (release <= 0) return 0;
    float r = (t - gate) / release;
    return r >= 1 ? 0.0f : held(std::max(0.0f, gate)) * (1.0f - r);
}

float SoundSynth::PartEnd(const SynthPart& p) {
    const float last = p.start + float(std::max(1, p.repeat) - 1) * p.every;
    const float release = std::max(0.0f, p.envelope.release);
    switch (p.kind) {
    case SynthPart::Kind::Tone:
    case SynthPart::Kind::Noise: return last + p.duration + release;
    case SynthPart::Kind::Chord:
        return last + p.duration + release + p.strum * float(p.freqs.empty() ? 0 : p.freqs.size() - 1);
    case SynthPart::Kind::Sequence: {
        const float beat = 60.0f / std::max(1.0f, p.bpm);
        float t = 0, end = 0;
        for (const SequenceStep& step : p.steps) {
            const float len = step.beats * beat;
            // A release can ring on past later steps, so the latest end is kept apart from t,
            // which also counts closing rests.
            end = std::max(end, step.freqs.empty() ? t + len : t + len * p.gate + release);
            t += len;
        }
        return last + std::max(t, end);
    }
    case SynthPart::Kind::Layer: {
        float end = 0;
        for (const SynthPart& child : p.parts) end = std::max(end, PartEnd(child));
        return last + end;
    }
    }
    return last;
}

std::size_t SoundSynth::SampleCount(const SoundRecipe& recipe, int sampleRate) {
    float length = recipe.length;
    if (length <= 0)
        for (const SynthPart& p : recipe.parts) length = std::max(length, PartEnd(p));
    return static_cast<std::size_t>(std::ceil(std::max(0.0f, length) * float(sampleRate)));
}

std::vector<float> SoundSynth::Render(const SoundRecipe& recipe, int sampleRate) {
    std::vector<float> out(SampleCount(recipe, sampleRate));
    // Wrapping needs a set length; without one the buffer already reaches to the end of the last
    // sound.
    Renderer r{out, sampleRate, recipe.loop && recipe.length > 0, Fnv1a(recipe.name)};
    for (const SynthPart& p : recipe.parts) r.Part(p, 0);
    // Clamping waits for the whole mix, so parts may add up beyond 1 if the recipe's volume brings
    // the sum back.
    for (float& s : out) s = std::clamp(s * recipe.volume, -1.0f, 1.0f);
    return out;
}

// "C#4" gives 12 * (4 + 1) + 0 + 1 = 61. The letter may have either case but the accidental must
// be lower case, so "bb4" is B flat, 70.
std::optional<int> PitchMidi(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    static constexpr int kSemis[] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semi = kSemis[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#' || name[i] == 's') {
        ++semi;
        ++i;
    } else if (name[i] == 'b') {
        --semi;
        ++i;
    }
    // Exactly one digit must be left, so "C10" is refused. The length test comes first, which
    // keeps "C#" from being read past its end.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
    int midi = 12 * (name[i] - '0' + 1) + semi;
    // "Cb0" and "B#9" would leave the octaves we can name.
    if (midi < 12 || midi > 131) return std::nullopt;
    return midi;
}

std::optional<std::string> CanonicalPitch(std::string_view name) {
    auto midi = PitchMidi(name);
    if (!midi) return std::nullopt;
    static constexpr const char* kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // Octave from the semitone number, so "Cb4" reads as "B3".
    return std::string(kNames[*midi % 12]) + std::to_string(*midi / 12 - 1);
}

float MidiFrequency(int midi) { return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f); }

std::optional<float> PitchFrequency(std::string_view name) {
    auto midi = PitchMidi(name);
    if (!midi) return std::nullopt;
    return MidiFrequency(*midi);
}

} // namespace engine
