/*
 * Turns a JSON text of sound recipes into checked SoundRecipe values and makes audio clips from
 * them on request. Loading empties the bank, then parses the note template and each clip
 * separately, so a bad recipe is stored as an error under its name while the others still load.
 * Recipe looks a name up among the parsed clips, then the errors, then the notes, which are copies
 * of the template retuned to the wanted pitch. Make wraps the result in a clip that renders later
 * and shares it through a cache keyed by canonical name. The parse helpers report problems by
 * throwing, and LoadJson catches them for each entry.
 */
#include "engine/audio/SoundBank.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// Derives from std::runtime_error so that LoadJson's handlers for std::exception take it together
// with the errors the JSON library throws on a wrong type.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn, it lets the parsers below end in a Fail without a return value.
[[noreturn]] void Fail(const std::string& what) { throw RecipeError(what); }

// An unknown key is an error, so a misspelt "volum" is reported instead of quietly leaving the
// default in place.
void CheckKeys(const json& j, std::initializer_list<std::string_view> allowed, std::string_view where) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (auto a : allowed) known = known || it.key() == a;
        if (!known) Fail(std::string(where) + ": unknown key \"" + it.key() + "\"");
    }
}

// Only a missing key gives the fallback; a key with a value that is not a number, null included,
// fails.
float Number(const json& j, std::string_view key, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) Fail("\"" + std::string(key) + "\" must be a number");
    return it->get<float>();
}

float Frequency(const json& v) {
    if (v.is_number()) {
        float f = v.get<float>();
        if (!(f > 0)) Fail("a frequency must be above 0");
        return f;
    }
    if (v.is_string()) {
        auto f = PitchFrequency(v.get<std::string>());
        if (!f) Fail("bad pitch \"" + v.get<std::string>() + "\"");
        return *f;
    }
    Fail("a pitch is a number of Hz or a name like \"A4\"");
}

Waveform ParseWave(const std::string& s) {
    if (s == "sine") return Waveform::Sine;
    if (s == "square") return Waveform::Square;
    if (s == "triangle") return Waveform::Triangle;
    if (s == "saw") return Waveform::Saw;
    Fail("unknown wave \"" + s + "\"");
}

NoiseColor ParseNoise(const std::string& s) {
    if (s == "white") return NoiseColor::White;
    if (s == "pink") return NoiseColor::Pink;
    if (s == "brown") return NoiseColor::Brown;
    Fail("unknown noise \"" + s + "\"");
}

// The array form needs all four values, while the object form may leave some out and keeps the
// defaults of Envelope for them. Both forms then pass the same range check.
Envelope ParseEnvelope(const json& j) {
    Envelope e;
    if (j.is_array()) {
        if (j.size() != 4) Fail("an envelope is [attack, decay, sustain, release]");
        e = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    } else if (j.is_object()) {
        CheckKeys(j, {"attack", "decay", "sustain", "release"}, "envelope");
        e.attack = Number(j, "attack", e.attack);
        e.decay = Number(j, "decay", e.decay);
        e.sustain = Number(j, "sustain", e.sustain);
        e.release = Number(j, "release", e.release);
    } else {
        Fail("an envelope is [attack, decay, sustain, release]");
    }
    if (e.attack < 0 || e.decay < 0 || e.release < 0 || e.sustain < 0 || e.sustain > 1)
        Fail("envelope times must not be negative and the sustain lies in 0..1");
    return e;
}

Filter ParseFilter(const json& j) {
    CheckKeys(j, {"type", "cutoff", "to", "q"}, "filter");
    Filter f;
    std::string type = j.value("type", std::string("lowpass"));
    if (type == "lowpass") f.kind = FilterKind::LowPass;
    else if (type == "highpass") f.kind = FilterKind::HighPass;
    else if (type == "bandpass") f.kind = FilterKind::BandPass;
    else Fail("unknown filter \"" + type + "\"");
    f.cutoff = Number(j, "cutoff", f.cutoff);
    // Without "to" the target cutoff is 0, which is why the check below accepts 0 here but not for
    // the starting cutoff.
    f.cutoffTo = Number(j, "to", 0);
    f.q = Number(j, "q", f.q);
    if (!(f.cutoff > 0) || f.cutoffTo < 0) Fail("filter cutoffs must be above 0");
    return f;
}

// "C5:1 E5:0.5 R:1 C4+E4+G4:2": pitch (or R for a rest, chords joined by +), colon, beats.
std::vector<SequenceStep> ParseSteps(const std::string& text) {
    // Tokens are split at white space, so a note must not contain any. A token without a colon
    // keeps the step's default beats.
    std::vector<SequenceStep> steps;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token == "|") continue; // bar lines, for the reader
        SequenceStep step;
        auto colon = token.find(':');
        std::string pitches = token.substr(0, colon);
        if (colon != std::string::npos) {
            try {
                std::size_t used = 0;
                step.beats = std::stof(token.substr(colon + 1), &used);
                // std::stof stops at the first character it cannot read, so the length is
                // compared: in "C5:1x" it uses 1 of 2 characters and the note is rejected. Its own
                // exceptions end in the same message.
                if (used != token.size() - colon - 1) throw std::invalid_argument("");
            } catch (const std::exception&) {
                Fail("bad beats in note \"" + token + "\"");
            }
            // Written as a negation so that NaN, which std::stof accepts as text, is rejected too.
            if (!(step.beats > 0)) Fail("beats must be above 0 in \"" + token + "\"");
        }
        // A rest adds no frequencies, but its step is still appended and so keeps its beats in the
        // sequence.
        if (pitches != "R" && pitches != "-") {
            std::size_t from = 0;
            // For "C4+E4" the first pass takes "C4" and moves from to 3, the second finds no plus,
            // takes "E4" and ends. The test is <=, so after a trailing plus the empty name still
            // goes to PitchFrequency instead of being skipped.
            while (from <= pitches.size()) {
                auto plus = pitches.find('+', from);
                std::string one = pitches.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                auto f = PitchFrequency(one);
                if (!f) Fail("bad pitch \"" + one + "\" in \"" + token + "\"");
                step.freqs.push_back(*f);
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

// Reads the fields common to all kinds first, then those of the part's own kind. noteTemplate
// allows a tone to give a "ratio" in place of "freq"; the pitch is then filled in by Retune.
// CheckKeys accepts any part key on any kind, so a key that the kind does not use is ignored.
SynthPart ParsePart(const json& j, float clipBpm, bool noteTemplate) {
    if (!j.is_object()) Fail("a part is an object");
    CheckKeys(j, {"type", "at", "atBeat", "volume", "repeat", "every", "everyBeats", "wave", "duty", "freq",
                  "to", "slide", "ratio", "notes", "strum", "vibrato", "duration", "beats", "envelope", "filter",
                  "noise", "seed", "bits", "bpm", "gate", "parts"},
              "part");
    SynthPart p;
    const std::string type = j.value("type", std::string("tone"));
    if (type == "tone") p.kind = SynthPart::Kind::Tone;
    else if (type == "chord") p.kind = SynthPart::Kind::Chord;
    else if (type == "noise") p.kind = SynthPart::Kind::Noise;
    else if (type == "sequence") p.kind = SynthPart::Kind::Sequence;
    else if (type == "layer") p.kind = SynthPart::Kind::Layer;
    else Fail("unknown part type \"" + type + "\"");

    p.bpm = Number(j, "bpm", clipBpm);
    if (!(p.bpm > 0)) Fail("bpm must be above 0");
    // Seconds per beat. At 120 bpm it is 0.5, so an "atBeat" of 3 starts the part at 1.5 s. Where
    // a beat key and its seconds key are both given, the beat key wins.
    const float beat = 60.0f / p.bpm;
    p.start = j.contains("atBeat") ? Number(j, "atBeat", 0) * beat : Number(j, "at", 0);
    p.volume = Number(j, "volume", 1);
    // The fraction is cut off before the check, so 2.9 repeats twice and 0.5 becomes 0 and fails.
    p.repeat = int(Number(j, "repeat", 1));
    p.every = j.contains("everyBeats") ? Number(j, "everyBeats", 0) * beat : Number(j, "every", 0);
    if (p.start < 0 || p.volume < 0 || p.repeat < 1 || p.every < 0)
        Fail("\"at\", \"volume\" and \"every\" must not be negative, \"repeat\" at least 1");
    if (j.contains("wave")) p.wave = ParseWave(j.at("wave").get<std::string>());
    p.duty = Number(j, "duty", p.duty);
    p.duration = j.contains("beats") ? Number(j, "beats", 0) * beat : Number(j, "duration", p.duration);
    if (p.duration < 0) Fail("\"duration\" must not be negative");
    if (j.contains("envelope")) p.envelope = ParseEnvelope(j.at("envelope"));
    if (j.contains("filter")) p.filter = ParseFilter(j.at("filter"));
    if (j.contains("vibrato")) {
        const json& v = j.at("vibrato");
        if (!v.is_array() || v.size() != 2) Fail("vibrato is [rate Hz, depth semitones]");
        p.vibratoRate = v[0].get<float>();
        p.vibratoDepth = v[1].get<float>();
    }
    p.slide = Number(j, "slide", 0);
    p.bits = int(Number(j, "bits", 0));

    switch (p.kind) {
    case SynthPart::Kind::Tone:
        if (noteTemplate && j.contains("ratio")) {
            p.ratio = Number(j, "ratio", 1);
            if (!(p.ratio > 0)) Fail("\"ratio\" must be above 0");
        } else {
            if (!j.contains("freq")) Fail("a tone needs \"freq\"");
            p.freqs = {Frequency(j.at("freq"))};
            // The target pitch becomes a slide in semitones and replaces any "slide" read above:
            // from 440 to 880 Hz is 12 * log2(2) = 12.
            if (j.contains("to")) p.slide = 12.0f * std::log2(Frequency(j.at("to")) / p.freqs[0]);
        }
        break;
    case SynthPart::Kind::Chord:
        if (!j.contains("notes") || !j.at("notes").is_array() || j.at("notes").empty())
            Fail("a chord needs a list of \"notes\"");
        for (const json& n : j.at("notes")) p.freqs.push_back(Frequency(n));
        p.strum = Number(j, "strum", 0);
        break;
    case SynthPart::Kind::Noise:
        if (j.contains("noise")) p.noise = ParseNoise(j.at("noise").get<std::string>());
        p.seed = std::uint32_t(Number(j, "seed", 0));
        break;
    case SynthPart::Kind::Sequence:
        if (!j.contains("notes") || !j.at("notes").is_string()) Fail("a sequence needs \"notes\" as text");
        p.steps = ParseSteps(j.at("notes").get<std::string>());
        p.gate = Number(j, "gate", p.gate);
        if (!(p.gate > 0) || p.gate > 1) Fail("\"gate\" lies in (0, 1]");
        break;
    case SynthPart::Kind::Layer:
        if (!j.contains("parts") || !j.at("parts").is_array()) Fail("a layer needs \"parts\"");
        // Children inherit this layer's bpm, not the clip's, unless they set their own; layers may
        // nest.
        for (const json& child : j.at("parts")) p.parts.push_back(ParsePart(child, p.bpm, noteTemplate));
        break;
    }
    return p;
}

SoundRecipe ParseRecipe(const std::string& name, const json& j, bool noteTemplate) {
    if (!j.is_object()) Fail("a clip is an object");
    // The keys "lowest" and "highest" are read by LoadJson for the note template, and "comment" is
    // accepted but not used.
    CheckKeys(j, {"volume", "loop", "length", "beats", "bpm", "parts", "lowest", "highest", "comment"}, "clip");
    SoundRecipe r;
    r.name = name;
    r.volume = Number(j, "volume", 1);
    r.loop = j.value("loop", false);
    const float bpm = Number(j, "bpm", 120);
    if (!(bpm > 0)) Fail("bpm must be above 0");
    // With 8 beats at 120 bpm the length is 8 * 60 / 120 = 4 s. Without either key it is 0, which
    // is allowed only for a clip that does not loop.
    r.length = j.contains("beats") ? Number(j, "beats", 0) * 60.0f / bpm : Number(j, "length", 0);
    if (r.volume < 0 || r.length < 0) Fail("\"volume\" and \"length\" must not be negative");
    if (!j.contains("parts") || !j.at("parts").is_array() || j.at("parts").empty()) Fail("a clip needs \"parts\"");
    for (const json& p : j.at("parts")) r.parts.push_back(ParsePart(p, bpm, noteTemplate));
    if (r.loop && r.length <= 0) Fail("a looping clip needs \"length\" or \"beats\"");
    return r;
}

// Sets each tone that has a ratio to freq times that ratio, going down into layers: a ratio of 2
// at 440 Hz gives 880 Hz. Other kinds keep the pitches they were written with.
void Retune(std::vector<SynthPart>& parts, float freq) {
    for (SynthPart& p : parts) {
        if (p.kind == SynthPart::Kind::Tone && p.ratio > 0) p.freqs = {freq * p.ratio};
        Retune(p.parts, freq);
    }
}

} // namespace

void SoundBank::Clear() {
    _recipes.clear();
    _errors.clear();
    _noteTemplate = {};
    _hasNotes = false;
    _sampleRate = SoundSynth::kSampleRate;
    // The cache is replaced, not emptied, so clips of the old recipes cannot be returned for new
    // ones of the same name, while clips already handed out live on. The note range needs no
    // reset, as it is read only when _hasNotes is set.
    _cache = std::make_shared<ClipCache>();
}

// The bank is emptied even when the file cannot be opened, so a failed load never leaves the
// earlier recipes in place.
bool SoundBank::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Clear();
        if (error) *error = "cannot open " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    bool ok = LoadJson(text.str(), &why);
    if (!ok && error) *error = path + ": " + why;
    return ok;
}

// False means the text as a whole was unusable, and the bank is then empty. A true result may
// still hide bad entries: those wait in _errors and surface when Recipe is asked for them.
bool SoundBank::LoadJson(std::string_view text, std::string* error) {
    Clear();
    // The last argument turns off exceptions, so a syntax error gives a discarded value, tested
    // next.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    if (auto sr = root.find("sampleRate"); sr != root.end()) {
        if (!sr->is_number_integer() || sr->get<int>() < 8000 || sr->get<int>() > 96000) {
            if (error) *error = "\"sampleRate\" must be a whole number from 8000 to 96000";
            return false;
        }
        _sampleRate = sr->get<int>();
    }
    if (auto notes = root.find("notes"); notes != root.end()) {
        try {
            _noteTemplate = ParseRecipe("note", *notes, true);
            auto lowest = PitchMidi(notes->value("lowest", std::string("C1")));
            auto highest = PitchMidi(notes->value("highest", std::string("B7")));
            if (!lowest || !highest || *lowest > *highest) Fail("bad note range");
            _lowestNote = *lowest;
            _highestNote = *highest;
            // Set last, after the template and its range have passed, so a failure anywhere above
            // leaves the notes switched off.
            _hasNotes = true;
        } catch (const std::exception& e) {
            _errors["notes"] = e.what();
        }
    }
    if (auto clips = root.find("clips"); clips != root.end() && clips->is_object()) {
        for (auto it = clips->begin(); it != clips->end(); ++it) {
            try {
                _recipes[it.key()] = ParseRecipe(it.key(), it.value(), false);
            } catch (const std::exception& e) {
                _errors[it.key()] = e.what();
            }
        }
    }
    return true;
}

std::string SoundBank::CanonicalName(std::string_view name) const {
    // A clip that was itself defined under a note's name keeps its exact spelling, in line with
    // Recipe, which looks at defined clips before notes.
    if (name.starts_with(kNotePrefix) && !_recipes.count(name)) {
        if (auto pitch = CanonicalPitch(name.substr(kNotePrefix.size())))
            return std::string(kNotePrefix) + *pitch;
    }
    return std::string(name);
}

// Also true for a clip whose recipe is bad, so that asking for it brings up its real error and not
// a claim that it does not exist.
bool SoundBank::Contains(std::string_view name) const {
    if (_recipes.count(name) || _errors.count(name)) return true;
    if (!_hasNotes || !name.starts_with(kNotePrefix)) return false;
    auto midi = PitchMidi(name.substr(kNotePrefix.size()));
    return midi && *midi >= _lowestNote && *midi <= _highestNote;
}

std::vector<std::string> SoundBank::ClipNames() const {
    std::set<std::string> names;
    for (auto& [name, r] : _recipes) names.insert(name);
    // The "notes" entry is the error of the template, not of a clip. Notes made from the template
    // are not listed; the set keeps the names sorted and free of duplicates.
    for (auto& [name, e] : _errors)
        if (name != "notes") names.insert(name);
    return {names.begin(), names.end()};
}

std::optional<SoundRecipe> SoundBank::Recipe(std::string_view name, std::string* error) const {
    if (auto it = _recipes.find(name); it != _recipes.end()) return it->second;
    if (auto it = _errors.find(name); it != _errors.end()) {
        if (error) *error = "clip \"" + std::string(name) + "\" has a bad recipe: " + it->second;
        return std::nullopt;
    }
    if (name.starts_with(kNotePrefix)) {
        auto midi = PitchMidi(name.substr(kNotePrefix.size()));
        // A valid pitch without a usable template gets its own message, which tells a broken
        // template from an absent one. A name with the prefix but no valid pitch falls through to
        // the plain "no clip" error.
        if (midi && !_hasNotes) {
            if (error) {
                auto bad = _errors.find("notes");
                *error = bad != _errors.end() ? "the note template is bad: " + bad->second : "no note template";
            }
            return std::nullopt;
        }
        if (midi && (*midi < _lowestNote || *midi > _highestNote)) {
            if (error) *error = "note \"" + std::string(name) + "\" is outside the range of notes";
            return std::nullopt;
        }
        if (midi) {
            // A copy, so retuning leaves the template as it was for the next note.
            SoundRecipe r = _noteTemplate;
            // The canonical name is what Make uses as its cache key, so different spellings of one
            // pitch share a clip.
            r.name = CanonicalName(name);
            Retune(r.parts, MidiFrequency(*midi));
            return r;
        }
    }
    if (error) *error = "no clip \"" + std::string(name) + "\"";
    return std::nullopt;
}

std::shared_ptr<AudioClip> SoundBank::Make(std::string_view name, std::string* error) const {
    auto recipe = Recipe(name, error);
    if (!recipe) return nullptr;
    {
        // The mutex covers the cached clips but not the recipes, so a load must not overlap a Make
        // on another thread.
        std::lock_guard lock(_cache->mutex);
        if (auto it = _cache->clips.find(recipe->name); it != _cache->clips.end()) return it->second;
    }
    // Made outside the lock; two threads making one clip at once agree on the first one kept. The
    // samples render when something first reads them: a silent run never does.
    const std::size_t count = SoundSynth::SampleCount(*recipe, _sampleRate);
    // Copied before the recipe is moved into the render function below, which would take the name
    // with it. That function owns its recipe and rate, so a clip can still render after the bank
    // has been cleared.
    const std::string key = recipe->name;
    auto clip = std::make_shared<AudioClip>(
        key, count, _sampleRate, [r = std::move(*recipe), rate = _sampleRate] { return SoundSynth::Render(r, rate); });
    std::lock_guard lock(_cache->mutex);
    // If another thread stored this name first, emplace keeps that clip and returns it, and the
    // one made here is discarded.
    return _cache->clips.emplace(key, std::move(clip)).first->second;
}

// A pitch that cannot be read is passed on as written, so the error appears when the clip is asked
// for. The note "A" with octave 4 is looked up as "A4".
std::string SoundBank::NoteClipName(std::string_view note, int octave) {
    std::string pitch = std::string(note) + std::to_string(octave);
    auto canonical = CanonicalPitch(pitch);
    return std::string(kNotePrefix) + (canonical ? *canonical : pitch);
}

} // namespace engine
