#pragma once
#include <string>

namespace Quorrel::Frolix::General::Data {

// One look of a character.
struct Character {
    std::string id;
    std::string icon;             // sprite key of the face icon
    int cost = 0;                 // coins to unlock it
    std::string avatarReference;  // template key of the avatar
};

} // namespace Quorrel::Frolix::General::Data
