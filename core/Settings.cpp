/*
 * Turns the player's switches and the bot difficulty into ordered JSON and back. The difficulty
 * travels as a plain integer, so reading checks it against the enum's range before it enters the
 * record.
 */
#include "core/Settings.h"

#include <string>

#include "core/utils/JsonRead.h"
#include "services/ToolsManager.h"

namespace Quorrel::Frolix::General::Common {

void to_json(nlohmann::ordered_json& j, const Settings& s) {
    j = nlohmann::ordered_json{{"music", s.music},
                               {"sound", s.sound},
                               {"vibration", s.vibration},
                               {"notification", s.notification},
                               {"difficult", static_cast<int>(s.difficult)}};
}

void from_json(const nlohmann::ordered_json& j, Settings& s) {
    Json::Read(j, "music", s.music);
    Json::Read(j, "sound", s.sound);
    Json::Read(j, "vibration", s.vibration);
    Json::Read(j, "notification", s.notification);
    // Read into a local seeded with the current difficulty: the record only gets a checked value,
    // and if the read leaves the local alone, the old difficulty stays, provided it is in range
    // itself.
    int difficult = static_cast<int>(s.difficult);
    Json::Read(j, "difficult", difficult);
    if (difficult < static_cast<int>(Enums::Difficult::Easy) || difficult > static_cast<int>(Enums::Difficult::Hard)) {
        MobileTools::ToolsManager::LogWarning("SaveManager",
                                              "Unknown difficulty " + std::to_string(difficult) + " in the settings; using 2");
        difficult = static_cast<int>(Enums::Difficult::Medium);
    }
    s.difficult = static_cast<Enums::Difficult>(difficult);
}

} // namespace Quorrel::Frolix::General::Common
