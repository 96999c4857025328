// The synthesiser and the recipe parser: pure functions of their input.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundSynth.h"

namespace engine {
namespace {

SoundBank BankOf(const std::string& json) {
    SoundBank bank;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a bank. A bad recipe file is reported and the test goes on.
    EXPECT_TRUE(bank.LoadJson(json, &error)) << error;
    return bank;
}

// The largest distance from zero on either side; an empty list gives 0.
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

// Rising zero crossings per second: the fundamental of a plain tone.
float Frequency(const std::vector<float>& s, int rate) {
    int crossings = 0;
    // The comparison adds 1 for each step from below zero to zero or above, so every period counts
    // once. The index starts at 1 because each sample is compared with the one before it.
    for (std::size_t i = 1; i < s.size(); ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
    return float(crossings) * float(rate) / float(s.size());
}

// Puts a sliding tone with vibrato, filtered noise, a chord, a sequence and a nested layer into
// one clip, so one comparison of samples covers these kinds of part together.
constexpr const char* kMixedRecipe = R"({"clips": {"x": {"volume": 0.8, "parts": [
    {"type": "tone", "wave": "square", "freq": "A4", "to": "A5", "duration": 0.1, "vibrato": [6, 0.5]},
    {"type": "noise", "noise": "pink", "duration": 0.1, "filter": {"type": "bandpass", "cutoff": 800, "to": 3000}},
    {"type": "chord", "wave": "saw", "notes": ["C4", "E4", "G4"], "strum": 0.02, "duration": 0.1, "bits": 4},
    {"type": "sequence", "wave": "triangle", "bpm": 240, "notes": "C5:1 R:0.5 D5+F5:1"},
    {"type": "layer", "at": 0.05, "parts": [{"type": "noise", "noise": "brown", "duration": 0.05}]}
]}}})";

TEST(SoundSynth, SameRecipeGivesTheSameSamples) {
    // Two banks are needed: one bank hands out the same clip again, and comparing that with itself
    // would prove nothing.
    SoundBank a = BankOf(kMixedRecipe), b = BankOf(kMixedRecipe);
    auto ca = a.Make("x"), cb = b.Make("x");
    ASSERT_TRUE(ca && cb);
    EXPECT_EQ(ca->Samples(), cb->Samples());
    // Two silent clips would also be equal, so the result must be audible as well.
    EXPECT_GT(Peak(ca->Samples()), 0.05f);
    EXPECT_LE(Peak(ca->Samples()), 1.0f);
}

TEST(SoundSynth, NoiseSeedChangesTheNoiseOnly) {
    SynthPart part;
    part.kind = SynthPart::Kind::Noise;
    part.duration = 0.05f;
    SoundRecipe r{"n", 1, 0, false, {part}};
    auto first = SoundSynth::Render(r);
    // Rendering the unchanged recipe again must give the same noise, or the differences below
    // could come from chance.
    EXPECT_EQ(first, SoundSynth::Render(r));
    r.parts[0].seed = 1234;
    EXPECT_NE(first, SoundSynth::Render(r));
    // The seed comes from the clip name when none is given, so two clips do not share a hiss.
    SoundRecipe other{"m", 1, 0, false, {part}};
    // The two recipes differ only in their name.
    EXPECT_NE(first, SoundSynth::Render(other));
}

TEST(SoundSynth, ToneHasItsPitchAndLength) {
    SynthPart tone;
    tone.freqs = {440};
    tone.duration = 0.5f;
    // No attack, no decay, full level and no release: the tone is at full strength throughout and
    // has no tail. Its length is then exactly its duration, 0.5 times 44100 or 22050 samples.
    tone.envelope = {0, 0, 1, 0};
    auto s = SoundSynth::Render({"a", 1, 0, false, {tone}});
    EXPECT_EQ(s.size(), 22050u);
    // Over half a second one crossing is worth 2 Hz, so the tolerance of 3 allows for one crossing
    // lost at the edge.
    EXPECT_NEAR(Frequency(s, 44100), 440, 3);

    tone.slide = 12; // an octave up over the gate: the mean pitch lies between
    float slid = Frequency(SoundSynth::Render({"a", 1, 0, false, {tone}}), 44100);
    // A slide even in semitones averages 440 / ln 2, about 635 Hz, and one even in hertz 660 Hz.
    // Both lie inside the limits, while a tone stuck at 440 or 880 does not.
    EXPECT_GT(slid, 560);
    EXPECT_LT(slid, 700);
}

TEST(SoundSynth, EnvelopeLevels) {
    // Attack 0.1 s, decay 0.1 s, sustain level 0.5, release 0.2 s. At 0.15 s the decay is halfway
    // from 1 to 0.5, so 0.75. With a gate of 1 s, 1.1 s is halfway through the release from 0.5,
    // so 0.25. Before the start and after the release the level is 0.
    const Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    struct Case {
        float t, gate, level;
    } cases[] = {
        {0.0f, 1, 0.0f},  {0.05f, 1, 0.5f}, {0.1f, 1, 1.0f},  {0.15f, 1, 0.75f}, {0.5f, 1, 0.5f},
        {1.1f, 1, 0.25f}, {1.2f, 1, 0.0f},  {-1.0f, 1, 0.0f},
        // A gate shorter than the attack releases from the level reached.
        {0.05f, 0.05f, 0.5f}, {0.15f, 0.05f, 0.25f},
    };
    for (const Case& c : cases) EXPECT_NEAR(e.Level(c.t, c.gate), c.level, 1e-5f) << "t=" << c.t << " gate=" << c.gate;
}

TEST(SoundSynth, SequenceLengthAndLoopWrap) {
    // 4 beats at 120 bpm: 2 s; the last note's release runs past the end.
    SoundBank bank = BankOf(R"({"clips": {
        "once": {"bpm": 120, "parts": [{"type": "sequence", "notes": "C4:1 D4:1 E4:1 F4:1", "envelope": [0.01, 0.1, 0.5, 0.5]}]},
        "loop": {"bpm": 120, "beats": 4, "loop": true, "parts": [{"type": "sequence", "notes": "C4:1 D4:1 E4:1 F4:1", "envelope": [0.01, 0.1, 0.5, 0.5]}]}
    }})");
    auto once = bank.Make("once"), loop = bank.Make("loop");
    ASSERT_TRUE(once && loop);
    // The last note starts after three beats of 0.5 s, at 1.5 s, is held for 0.45 s and then
    // released for 0.5 s, which makes 2.45 s.
    EXPECT_NEAR(once->Length(), 1.5f + 0.45f + 0.5f, 0.01f);
    // A loop has to be exactly its four beats long, or it would drift off the beat with each
    // round. So the 0.45 s of release past 2 s cannot stay at the end.
    EXPECT_NEAR(loop->Length(), 2.0f, 1e-4f);
    // The tail is folded onto the start: the first samples differ from a plain render.
    EXPECT_NE(std::vector<float>(once->Samples().begin(), once->Samples().begin() + 100),
              std::vector<float>(loop->Samples().begin(), loop->Samples().begin() + 100));
}

TEST(SoundSynth, PitchNames) {
    // The number is 12 times the octave plus one, plus the semitones above C: A4 is 60 + 9 = 69.
    // Cb4 is one below C4 and so crosses into the octave below as B3. B9 gives 131, the highest
    // pitch the names reach.
    struct Case {
        const char* name;
        int midi;
        const char* canonical;
    } cases[] = {{"A4", 69, "A4"},  {"C4", 60, "C4"},  {"C#4", 61, "C#4"}, {"Cs4", 61, "C#4"}, {"Db4", 61, "C#4"},
                 {"B3", 59, "B3"},  {"Cb4", 59, "B3"}, {"C0", 12, "C0"},   {"B9", 131, "B9"},  {"a4", 69, "A4"}};
    for (const Case& c : cases) {
        EXPECT_EQ(PitchMidi(c.name), c.midi) << c.name;
        EXPECT_EQ(CanonicalPitch(c.name), c.canonical) << c.name;
    }
    // Cb0 and B#9 are well spelled but fall one semitone outside the range from C0 to B9. The
    // others break the spelling of a letter, an optional accidental and a single octave digit.
    for (const char* bad : {"", "H4", "C", "C#", "C44", "Cb0", "B#9", "4C", "C-1", "Cx4"})
        EXPECT_FALSE(PitchMidi(bad)) << bad;
    EXPECT_NEAR(*PitchFrequency("A4"), 440.0f, 1e-3f);
    EXPECT_NEAR(*PitchFrequency("A5"), 880.0f, 1e-3f);
    // Nine semitones below A4: 440 times 2 to the power of -9/12.
    EXPECT_NEAR(*PitchFrequency("C4"), 261.626f, 1e-2f);
}

TEST(SoundBank, NotesAreMadeOnDemandFromTheTemplate) {
    // The file lists no clip at all, only a template and its range. The ratio is relative to the
    // note asked for, so 1 gives the note's own pitch.
    SoundBank bank = BankOf(R"({"notes": {"lowest": "C2", "highest": "B5", "parts": [
        {"type": "tone", "ratio": 1, "duration": 0.4, "envelope": [0, 0, 1, 0]}]}})");
    EXPECT_TRUE(bank.Contains("note/C2"));
    EXPECT_TRUE(bank.Contains("note/Cs4"));
    EXPECT_TRUE(bank.Contains("note/B5"));
    // B1 and C6 are the nearest notes outside the range, while C2 and B5 themselves belong to it.
    EXPECT_FALSE(bank.Contains("note/B1"));
    EXPECT_FALSE(bank.Contains("note/C6"));
    EXPECT_FALSE(bank.Contains("note/H4"));
    EXPECT_EQ(bank.CanonicalName("note/Db4"), "note/C#4");
    // A name outside the notes comes back unchanged, even though this bank has no such clip.
    EXPECT_EQ(bank.CanonicalName("sfx/Pop"), "sfx/Pop");
    EXPECT_EQ(SoundBank::NoteClipName("Cs", 4), "note/C#4");
    EXPECT_EQ(SoundBank::NoteClipName("A", 3), "note/A3");

    auto a4 = bank.Make("note/A4"), a5 = bank.Make("note/A5"), sharp = bank.Make("note/Cs4");
    ASSERT_TRUE(a4 && a5 && sharp);
    EXPECT_EQ(sharp->Name(), "note/C#4");
    // The tone lasts 0.4 s, so one crossing is worth 2.5 Hz and the tolerance leaves room for one.
    EXPECT_NEAR(Frequency(a4->Samples(), 44100), 440, 4);
    EXPECT_NEAR(Frequency(a5->Samples(), 44100), 880, 6);

    std::string error;
    EXPECT_FALSE(bank.Make("note/C7", &error));
    // The reason must speak of the range, so that a note too high is not mistaken for a name the
    // bank does not know.
    EXPECT_NE(error.find("range"), std::string::npos) << error;
}

TEST(SoundBank, BadRecipesFailAloneWithAReason) {
    struct Case {
        const char* clip;
        // A piece of text the error has to contain, mostly the offending word itself, so whoever
        // writes the recipe can find it. A change to the wording of the errors must keep these
        // words. The misspelled key in one case is on purpose: unknown keys are refused and not
        // passed over.
        const char* needle;
    } cases[] = {
        {R"({"parts": [{"type": "tone", "freq": 440, "wave": "wobble"}]})", "wobble"},
        {R"({"parts": [{"type": "tone"}]})", "freq"},
        {R"({"parts": [{"type": "tone", "freq": "H4"}]})", "H4"},
        {R"({"parts": [{"type": "tone", "freq": 440, "lenght": 1}]})", "lenght"},
        {R"({"parts": [{"type": "sequence", "notes": "C4:x"}]})", "C4:x"},
        {R"({"parts": [{"type": "sequence", "notes": "C4:0"}]})", "C4:0"},
        {R"({"parts": [{"type": "chord", "notes": []}]})", "chord"},
        {R"({"parts": [{"type": "noise", "noise": "blue"}]})", "blue"},
        {R"({"parts": [{"type": "tone", "freq": 440, "envelope": [1, 2]}]})", "envelope"},
        {R"({"parts": [{"type": "tone", "freq": 440, "filter": {"type": "notch"}}]})", "notch"},
        {R"({"loop": true, "parts": [{"type": "tone", "freq": 440}]})", "length"},
        {R"({"parts": []})", "parts"},
        {R"({"parts": [{"type": "tone", "freq": 440, "volume": "loud"}]})", "volume"},
        {R"({"parts": [{"type": "drum"}]})", "drum"},
    };
    for (const Case& c : cases) {
        // Each broken recipe shares its bank with a sound one, so every case also shows that the
        // damage does not spread.
        SoundBank bank = BankOf(std::string(R"({"clips": {"ok": {"parts": [{"type": "tone", "freq": 440}]}, "bad": )") +
                                c.clip + "}}");
        EXPECT_TRUE(bank.Make("ok")) << c.clip;
        std::string error;
        EXPECT_FALSE(bank.Make("bad", &error)) << c.clip;
        EXPECT_NE(error.find(c.needle), std::string::npos) << c.clip << " -> " << error;
        // Contains tells that the name is listed, not that the clip can be made.
        EXPECT_TRUE(bank.Contains("bad"));
    }
}

TEST(SoundBank, UnreadableFilesLeaveTheBankEmpty) {
    SoundBank bank = BankOf(R"({"clips": {"ok": {"parts": [{"type": "tone", "freq": 440}]}}})");
    std::string error;
    EXPECT_FALSE(bank.LoadJson("{ not json", &error));
    // The failed load also drops the clips that were there before, so no mix of old and new can
    // remain.
    EXPECT_FALSE(bank.Contains("ok"));
    // The JSON is well formed here, so it is the value of the sample rate that is refused.
    EXPECT_FALSE(bank.LoadJson(R"({"sampleRate": 12})", &error));
    EXPECT_FALSE(bank.LoadFile("/nonexistent/sounds.json", &error));
    EXPECT_NE(error.find("/nonexistent/sounds.json"), std::string::npos);
    EXPECT_FALSE(bank.Make("ok", &error));
    EXPECT_NE(error.find("no clip"), std::string::npos);
}

} // namespace
} // namespace engine
