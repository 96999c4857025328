#pragma once
// Minigames and boards register themselves here by id with their scenes; the core finds them
// by id and never includes a minigame header. Registration may run from static objects, so the
// table lives in a function-local static and the scenes reach the scene manager on Install().
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games {

struct LevelEntry {
    std::string id;
    std::vector<std::string> scenes;  // scene names of the variants, in order
    bool board = false;
};

class LevelRegistry {
public:
    using SceneList = std::vector<std::pair<std::string, engine::SceneBuilder>>;

    // A second registration of an id replaces its scenes.
    static void Register(const std::string& id, SceneList scenes, bool board = false);
    static void Unregister(const std::string& id);
    static const LevelEntry* Find(const std::string& id);
    // Registered minigame ids (boards excluded), in the order of KnownIds, then the others sorted.
    static std::vector<std::string> Ids();
    static std::vector<std::string> BoardIds();
    // Hands every registered scene to the scene manager (again after a world reset).
    static void Install();

    // The ids of the collection as the catalogue spells them.
    static const std::vector<std::string>& KnownIds();
    static const std::vector<std::string>& KnownBoardIds();
};

// For a static object in a minigame's scene file:
//   static LevelRegistrar reg("Bombers", {{"Bombers", &BuildBombers}});
struct LevelRegistrar {
    LevelRegistrar(const std::string& id, LevelRegistry::SceneList scenes, bool board = false) {
        LevelRegistry::Register(id, std::move(scenes), board);
    }
};

} // namespace Quorrel::Frolix::Games
