#pragma once
// The player's switches and the bot difficulty, stored in "/settings.json".
#include <nlohmann/json.hpp>

#include "core/Difficult.h"

namespace Quorrel::Frolix::General::Common {

struct Settings {
    bool music = true;
    bool sound = true;
    bool vibration = true;
    bool notification = true;
    Enums::Difficult difficult = Enums::Difficult::Medium;
    // Every seat is played by a bot (demo and test runs); never stored, so it reads false after a
    // load. A match of only bots offers no skip.
    bool AllAIs = false;

    bool operator==(const Settings&) const = default;
};

// Keys in file order; AllAIs is not one of them. Reading: a difficulty outside Easy..Hard reads
// as Medium, since every bot's tables are indexed by it.
void to_json(nlohmann::ordered_json& j, const Settings& s);
void from_json(const nlohmann::ordered_json& j, Settings& s);

} // namespace Quorrel::Frolix::General::Common
