/*
 * Turns the melody file into playable melodies and holds the arithmetic that places notes, scores
 * taps and sets the bot's odds. ReadMelodies passes each record to Refusal, which fills a Melody
 * and returns a reason when it cannot be played. LayOut relies on that tempo check, since it
 * divides by the adjusted tempo. Nothing here keeps state between calls.
 */
#include "games/onebutton/music/MusicTuning.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/base/Rounding.h"

namespace Quorrel::Frolix::Games::Music {

namespace {

// Indexed by the value of Note, so the order must match the enum, with P last as the bound of both
// lookups.
constexpr const char* NoteNames[] = {"C", "D", "E", "F", "G", "A", "B", "Cs", "Ds", "Fs", "Gs", "As", "P"};

// Why a melody cannot be played; empty when it can.
std::string Refusal(const nlohmann::json& m, Melody& out) {
    if (!m.is_object()) return "is not a record";
    out.name = m.value("name", std::string());
    if (!m.contains("temp") || !m["temp"].is_number()) return "has no tempo";
    // A fractional tempo is cut to a whole number before the check, so 40.9 becomes 40 and is
    // refused.
    out.temp = m["temp"].get<int>();
    // The tempo of Easy must stay above zero, or the saucers stop or fly backwards.
    if (out.temp <= -TempoOffset(Difficult::Easy)) return "has a tempo of " + std::to_string(out.temp) + ", 40 or less";
    if (!m.contains("notes") || !m["notes"].is_array()) return "has no notes";
    bool sounds = false;
    for (const auto& n : m["notes"]) {
        if (!n.is_object()) return "has a note that is not a record";
        // The defaults below cover missing keys only; a value of the wrong type throws, and
        // ReadMelodies catches it.
        const std::string name = n.value("note", std::string());
        const auto note = NoteFromName(name);
        if (!note) return "has an unknown note \"" + name + "\"";
        NoteInfo info;
        info.note = *note;
        info.octave = n.value("octave", 1);
        info.time = n.value("time", 1.f);
        info.dot = n.value("dot", false);
        sounds = sounds || info.note != Note::P;
        out.notes.push_back(info);
    }
    // Without a sounding note the game would have no last circle to end on.
    if (!sounds) return "has no sounding note";
    return {};
}

} // namespace

std::optional<Note> NoteFromName(std::string_view name) {
    for (int i = 0; i <= int(Note::P); ++i)
        if (name == NoteNames[i]) return Note(i);
    return std::nullopt;
}

const char* NoteName(Note note) {
    const int i = int(note);
    return i >= 0 && i <= int(Note::P) ? NoteNames[i] : "?";
}

MelodyLoad ReadMelodies(const nlohmann::json& doc) {
    MelodyLoad out;
    if (!doc.is_object() || !doc.contains("melodies") || !doc["melodies"].is_array()) {
        out.refused.push_back("the melodies file has no \"melodies\" list");
        return out;
    }
    for (const auto& m : doc["melodies"]) {
        Melody melody;
        std::string why;
        // Caught per melody, so one malformed record does not stop the rest from loading.
        try {
            why = Refusal(m, melody);
        } catch (const nlohmann::json::exception& e) {
            why = std::string("cannot be read: ") + e.what();
        }
        if (why.empty()) out.melodies.push_back(std::move(melody));
        else out.refused.push_back("melody \"" + melody.name + "\" " + why + "; it is left out");
    }
    return out;
}

int TempoOffset(Difficult difficult) {
    switch (difficult) {
    case Difficult::Easy: return -40;
    case Difficult::Medium: return -20;
    default: return 0;
    }
}

Tempo LayOut(Melody& melody, Difficult difficult, float stepDistance, float intro) {
    const float bpm = float(melody.temp + TempoOffset(difficult));
    Tempo tempo;
    tempo.temp = 60.f / bpm;
    tempo.speed = stepDistance / tempo.temp;
    float t = intro;
    for (auto& note : melody.notes) {
        // At 120 on Hard with a step of 1.75 and an intro of 2, a beat lasts 0.5 s and the speed
        // is 3.5, so the first note lies at x = 7 and, after one beat, the next at 8.75. Rests
        // advance the time too.
        note.Position = tempo.speed * t;
        note.IsPlayed = false;
        t += tempo.temp * note.Time();
    }
    return tempo;
}

float LaneY(int index, int count, float lineLength) {
    // Leaves a gap at both ends: 4 lanes over 7.5 lie 1.5 apart, from -2.25 to 2.25.
    return lineLength / float(count + 1) * float(index + 1) - lineLength / 2;
}

int TapPoints(float distance, float applyDistance) {
    // Early and late taps score alike. With a reach of 1, a distance of 0.25 gives 7.5, rounded to
    // 8. Beyond the reach the result turns negative.
    const float share = 1.f - std::fabs(distance / applyDistance);
    return int(engine::Rounding::RoundHalfToEven(share * 10.f));
}

bool BotLeavesOut(int roll, Difficult difficult) {
    switch (difficult) {
    // With rolls from 0 to 99, Easy leaves out 39 in 100, Medium 19 and Hard 4.
    case Difficult::Easy: return roll >= 61;
    case Difficult::Medium: return roll >= 81;
    case Difficult::Hard: return roll >= 96;
    default: return false;
    }
}

float BotErrorScale(Difficult difficult) {
    switch (difficult) {
    case Difficult::Easy: return 1.5f;
    case Difficult::Hard: return 0.75f;
    default: return 1;
    }
}

} // namespace Quorrel::Frolix::Games::Music
