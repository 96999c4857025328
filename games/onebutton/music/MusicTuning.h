#pragma once
// Music's melodies and the pure rules of the level: lanes, the circles' places at a tempo, the
// points of a tap and the bot's plan.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/Difficult.h"

namespace Quorrel::Frolix::Games::Music {

using General::Enums::Difficult;

// The note names of the melody file; P is a rest.
enum class Note : int { C = 0, D, E, F, G, A, B, Cs, Ds, Fs, Gs, As, P };
std::optional<Note> NoteFromName(std::string_view name);
const char* NoteName(Note note);

struct NoteInfo {
    Note note = Note::C;
    int octave = 1;    // 1 is the octave from middle C
    float time = 1;    // beats
    bool dot = false;  // dotted: half as long again
    // Set when the melody is laid out.
    float Position = 0;     // world x of the note's circles
    bool IsPlayed = false;  // the note has sounded

    float Time() const { return dot ? time * 1.5f : time; }
};

struct Melody {
    std::string name;
    int temp = 120;  // beats per minute at Hard
    std::vector<NoteInfo> notes;
};

// The melodies of a file that can be played, and why the others cannot.
struct MelodyLoad {
    std::vector<Melody> melodies;
    std::vector<std::string> refused;  // one line per refused melody, naming it
};
// Reads {"melodies": [{name, temp, notes: [{note, octave, time, dot}]}]}. A melody whose tempo
// would stop or reverse the saucers at Easy, that has no sounding note or names an unknown note
// is refused; the others are kept.
MelodyLoad ReadMelodies(const nlohmann::json& doc);

// Beats per minute taken off the melody's tempo at each difficulty.
int TempoOffset(Difficult difficult);

// The melody's timing at a difficulty.
struct Tempo {
    float temp = 0;   // seconds per beat
    float speed = 0;  // world units per second
};
// Sets every note's Position (the saucers start at x = 0 and fly `intro` seconds before the first
// note) and clears IsPlayed.
Tempo LayOut(Melody& melody, Difficult difficult, float stepDistance, float intro);

// The y of lane `index` of `count` lanes spread over `lineLength`.
float LaneY(int index, int count, float lineLength);

// The points of a tap `distance` from the nearest circle: 10 on it, 0 at the reach.
int TapPoints(float distance, float applyDistance);

// The bot's plan: whether a roll r in [0, 100) leaves one more note out, and the factor of its
// aiming error.
bool BotLeavesOut(int roll, Difficult difficult);
float BotErrorScale(Difficult difficult);

} // namespace Quorrel::Frolix::Games::Music
