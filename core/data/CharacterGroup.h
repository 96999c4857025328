#pragma once
#include <string>
#include <vector>

namespace Quorrel::Frolix::General::Data {

// The interchangeable looks of one character.
struct CharacterGroup {
    std::string id;
    std::string defaultId;         // look used until the player picks one
    std::vector<std::string> ids;  // looks in display order
};

} // namespace Quorrel::Frolix::General::Data
