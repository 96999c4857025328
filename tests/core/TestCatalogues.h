/*
 * Builds small in-memory records with fixed, predictable contents, so a test names only the values
 * it cares about.
 */
#pragma once
// Small catalogues for the model tests.
#include <string>
#include <vector>

#include "core/data/CharactersData.h"
#include "core/data/LevelsData.h"
#include "core/data/PuzzlesData.h"

inline Quorrel::Frolix::General::Data::CharactersData MakeCharacters(int groupCount = 6) {
    using namespace Quorrel::Frolix::General::Data;
    CharactersData d;
    // A groupCount of 2 gives groups g0 and g1 with characters g0-a, g0-b, g1-a and g1-b; zero or
    // less gives an empty catalogue.
    for (int g = 0; g < groupCount; ++g) {
        const std::string gid = "g" + std::to_string(g);
        // These ids repeat those of the two characters added below, so they have to change
        // together.
        CharacterGroup group{gid, gid + "-a", {gid + "-a", gid + "-b"}};
        d.groups.push_back(group);
        d.characters.push_back(Character{gid + "-a", "face/" + gid + "-a", 0, "avatar/" + gid + "-a"});
        d.characters.push_back(Character{gid + "-b", "face/" + gid + "-b", 300, "avatar/" + gid + "-b"});
    }
    return d;
}

inline Quorrel::Frolix::General::Data::Level MakeLevel(std::string id, bool canAlone,
                                                       std::vector<std::string> scenes = {}) {
    Quorrel::Frolix::General::Data::Level l;
    l.id = std::move(id);
    l.canAlone = canAlone;
    l.scenes = std::move(scenes);
    return l;
}

// Without a scenes argument the record gets the single scene Board; the prize is 100 whatever the
// type.
inline Quorrel::Frolix::General::Data::Puzzle MakePuzzleRecord(std::string id,
                                                               Quorrel::Frolix::General::Common::Puzzle::Type type,
                                                               std::vector<std::string> scenes = {"Board"}) {
    Quorrel::Frolix::General::Data::Puzzle p;
    p.id = std::move(id);
    p.type = type;
    p.scenes = std::move(scenes);
    p.prize = 100;
    return p;
}
