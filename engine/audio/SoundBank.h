#pragma once
// The sound descriptions of assets/sounds.json: a recipe per clip name, and a note template
// from which "note/<pitch>" clips (e.g. "note/C4", "note/F#5") are made on demand.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"

namespace engine {

class SoundBank {
public:
    static constexpr std::string_view kNotePrefix = "note/";

    // Replaces the bank's contents. A file that cannot be read or parsed leaves the bank empty
    // and returns false with the reason; a clip whose recipe is wrong is kept as a failure of its
    // own (its loads fail with the message), so one typo silences one clip only.
    bool LoadFile(const std::string& path, std::string* error = nullptr);
    bool LoadJson(std::string_view text, std::string* error = nullptr);
    void Clear();

    // Listed clips and note names in the template's range.
    bool Contains(std::string_view name) const;
    // The listed clips, sorted; recipe errors by clip name.
    std::vector<std::string> ClipNames() const;
    const std::map<std::string, std::string, std::less<>>& RecipeErrors() const { return _errors; }
    // "note/Cs4" and "note/Db4" give "note/C#4"; other names come back unchanged.
    std::string CanonicalName(std::string_view name) const;

    std::optional<SoundRecipe> Recipe(std::string_view name, std::string* error = nullptr) const;
    // Makes a clip once, its samples rendered when first read; later calls (from any thread, from
    // copies of the bank too) share it, so a world reset between tests does not synthesise again.
    std::shared_ptr<AudioClip> Make(std::string_view name, std::string* error = nullptr) const;

    int SampleRate() const { return _sampleRate; }
    bool HasNotes() const { return _hasNotes; }
    int LowestNote() const { return _lowestNote; }
    int HighestNote() const { return _highestNote; }

    // "note/" + canonical pitch of note and octave, e.g. NoteClipName("Cs", 4) == "note/C#4".
    static std::string NoteClipName(std::string_view note, int octave);

private:
    struct ClipCache {
        std::mutex mutex;
        std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
    };

    std::map<std::string, SoundRecipe, std::less<>> _recipes;
    std::map<std::string, std::string, std::less<>> _errors;
    SoundRecipe _noteTemplate;
    bool _hasNotes = false;
    int _lowestNote = 24, _highestNote = 107; // C1..B7
    int _sampleRate = SoundSynth::kSampleRate;
    std::shared_ptr<ClipCache> _cache = std::make_shared<ClipCache>();
};

} // namespace engine
