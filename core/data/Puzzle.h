#pragma once
// One board puzzle in the catalogue (not the board state Common::Puzzle).
#include <string>
#include <vector>

#include "core/Puzzle.h"
#include "core/utils/LocalizedString.h"
#include "core/utils/SerializableDate.h"

namespace Quorrel::Frolix::General::Data {

struct Puzzle {
    std::string id;
    Common::Puzzle::Type type = Common::Puzzle::Type::Classic;
    std::string icon;
    int prize = 0;  // coins for a finished board
    bool canPlayWithoutMiniGames = false;
    Common::LocalizedString label, description, tutorial;
    Common::SerializableDate release;
    std::vector<std::string> scenes;  // board scene variants
};

} // namespace Quorrel::Frolix::General::Data
