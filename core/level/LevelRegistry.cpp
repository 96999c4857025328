/*
 * Keeps one process-wide table from id to scene names and scene builders, shared by minigames and
 * boards and told apart by a flag. Register and Unregister edit the table, and Install later
 * passes the builders to the scene manager. Listings follow the fixed known order, which
 * LevelsData also uses to sort its records.
 */
#include "core/level/LevelRegistry.h"

#include <algorithm>
#include <map>

namespace Quorrel::Frolix::Games {

namespace {
struct Registered {
    LevelEntry entry;
    LevelRegistry::SceneList builders;
};

std::map<std::string, Registered>& Table() {
    static std::map<std::string, Registered> table;
    return table;
}

// Known ids come first in their fixed order, then the rest alphabetically. With Zed, Tanks, Abc
// and Memory registered as minigames, the result is Memory, Tanks, Abc, Zed. Known ids that are
// not registered are left out.
std::vector<std::string> Ordered(bool boards) {
    const auto& known = boards ? LevelRegistry::KnownBoardIds() : LevelRegistry::KnownIds();
    std::vector<std::string> out, rest;
    for (const auto& id : known) {
        auto it = Table().find(id);
        if (it != Table().end() && it->second.entry.board == boards) out.push_back(id);
    }
    for (const auto& [id, r] : Table())
        if (r.entry.board == boards && std::find(known.begin(), known.end(), id) == known.end()) rest.push_back(id);
    out.insert(out.end(), rest.begin(), rest.end());  // the map keeps them sorted
    return out;
}
} // namespace

void LevelRegistry::Register(const std::string& id, SceneList scenes, bool board) {
    Registered r;
    r.entry.id = id;
    r.entry.board = board;
    // The names must be copied before the next line moves scenes away.
    for (const auto& s : scenes) r.entry.scenes.push_back(s.first);
    r.builders = std::move(scenes);
    Table()[id] = std::move(r);
}

void LevelRegistry::Unregister(const std::string& id) { Table().erase(id); }

// The pointer stays valid while other ids are added or removed, as map nodes do not move.
// Unregistering this id invalidates it; registering it again changes the entry behind it.
const LevelEntry* LevelRegistry::Find(const std::string& id) {
    auto it = Table().find(id);
    return it == Table().end() ? nullptr : &it->second.entry;
}

std::vector<std::string> LevelRegistry::Ids() { return Ordered(false); }
std::vector<std::string> LevelRegistry::BoardIds() { return Ordered(true); }

void LevelRegistry::Install() {
    // A scene with an empty builder is skipped here, yet its name still appears in the entry's
    // scenes.
    for (const auto& [id, r] : Table())
        for (const auto& [scene, builder] : r.builders)
            if (builder) engine::SceneManager::Register(scene, builder);
}

const std::vector<std::string>& LevelRegistry::KnownIds() {
    static const std::vector<std::string> ids = {
        "Memory", "Collapse", "TicTacToe", "Squares", "Stacks", "Mathematics", "Pipes", "Bombers",
        "BattleCity", "Tanks", "Break", "Barrels", "Wagons", "Snipers", "Boomerangs", "Darts",
        "WaterKing", "Music", "Race", "NonStop", "HighWay", "Escape", "Falling", "Pantoon",
        "Cannons", "Cosmos", "Zuma", "Drive", "LawnMower", "Football", "Maze", "Scrabble"};
    return ids;
}

const std::vector<std::string>& LevelRegistry::KnownBoardIds() {
    static const std::vector<std::string> ids = {"Ludo", "Island", "CosmosBoard"};
    return ids;
}

} // namespace Quorrel::Frolix::Games
