/*
 * Finds achievements by id with a linear search and fills the catalogue from JSON.
 */
#include "core/data/AchievementsData.h"

#include "core/utils/JsonRead.h"

namespace Quorrel::Frolix::General::Data {

const AchievementInfo* AchievementsData::Get(std::string_view id) const {
    // The returned pointer leads into achievementInfos, so changing that vector can invalidate it.
    for (const auto& info : achievementInfos)
        if (info.id == id) return &info;
    return nullptr;
}

void from_json(const nlohmann::json& j, AchievementInfo& info) {
    Json::Read(j, "id", info.id);
    Json::Read(j, "icon", info.icon);
    Json::Read(j, "name", info.name);
    Json::Read(j, "description", info.description);
    Json::Read(j, "prize", info.prize);
    // The type is read as its number, so 2 becomes Value; renumbering AchievementType would change
    // the meaning of existing data.
    int type = static_cast<int>(info.type);
    Json::Read(j, "type", type);
    info.type = static_cast<AchievementType>(type);
    Json::Read(j, "amount", info.amount);
}

void from_json(const nlohmann::json& j, AchievementsData& data) { Json::Read(j, "achievementInfos", data.achievementInfos); }

} // namespace Quorrel::Frolix::General::Data
