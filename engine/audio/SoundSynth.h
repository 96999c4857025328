#pragma once
// Recipes for synthesised sounds and the renderer that turns them into samples.
// We ship no recordings: every clip is made from a recipe when its samples are first needed. Rendering is a pure
// function of the recipe, so the same recipe always gives the same samples.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw };
enum class NoiseColor { White, Pink, Brown };
enum class FilterKind { None, LowPass, HighPass, BandPass };

// Attack, decay and release in seconds, sustain as a level 0..1. The gate (the part's duration)
// ends the sustain; the release follows it, so a part sounds for duration + release.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;

    // Level at time t for a gate of the given length.
    float Level(float t, float gate) const;
};

struct Filter {
    FilterKind kind = FilterKind::None;
    float cutoff = 1000;      // Hz
    float cutoffTo = 0;       // Hz at the end of the gate; 0 keeps the cutoff
    float q = 0.707f;
};

// One step of a sequence: the frequencies that sound together (none for a rest) and its length.
struct SequenceStep {
    std::vector<float> freqs;
    float beats = 1;
};

struct SynthPart {
    enum class Kind { Tone, Chord, Noise, Sequence, Layer };
    Kind kind = Kind::Tone;

    float start = 0;          // seconds into the clip
    float volume = 1;
    int repeat = 1;           // the part sounds this many times...
    float every = 0;          // ...this many seconds apart

    // Tone, chord and sequence voices.
    Waveform wave = Waveform::Sine;
    float duty = 0.5f;        // square waves only
    std::vector<float> freqs; // tone: one, chord: several (Hz)
    float ratio = 0;          // note templates: frequency as a multiple of the note's
    float slide = 0;          // pitch glide over the gate, in semitones
    float strum = 0;          // chords: delay between successive notes
    float vibratoRate = 0;    // Hz
    float vibratoDepth = 0;   // semitones

    int bits = 0;             // > 0: the voice is quantised to this many bits (the 8-bit sounds)

    float duration = 0.2f;    // the gate, seconds
    Envelope envelope;
    Filter filter;

    // Noise.
    NoiseColor noise = NoiseColor::White;
    std::uint32_t seed = 0;   // 0: derived from the clip name and the part's place

    // Sequence.
    std::vector<SequenceStep> steps;
    float bpm = 120;
    float gate = 0.9f;        // share of each step that is held before the release

    // Layer.
    std::vector<SynthPart> parts;
};

struct SoundRecipe {
    std::string name;
    float volume = 1;
    float length = 0;         // seconds; 0: as long as the parts sound
    bool loop = false;        // a looping clip wraps its tails to the start, so the seam is clean
    std::vector<SynthPart> parts;
};

class SoundSynth {
public:
    static constexpr int kSampleRate = 44100;

    // Mono samples in [-1, 1].
    static std::vector<float> Render(const SoundRecipe& recipe, int sampleRate = kSampleRate);
    // How many samples Render gives, without rendering them.
    static std::size_t SampleCount(const SoundRecipe& recipe, int sampleRate = kSampleRate);
    // Seconds from the clip start to the end of the last sound of the part.
    static float PartEnd(const SynthPart& part);
};

// Pitch names: "A4" is 440 Hz; sharps as "C#4" or "Cs4", flats as "Db4". Octaves 0 to 9.
std::optional<float> PitchFrequency(std::string_view name);
// The semitone number of a pitch name (C4 = 60), or nothing for a bad name.
std::optional<int> PitchMidi(std::string_view name);
// Canonical spelling of a pitch name: sharps with '#' ("Cs4" and "Db4" give "C#4").
std::optional<std::string> CanonicalPitch(std::string_view name);
float MidiFrequency(int midi);

} // namespace engine
