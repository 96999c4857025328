#pragma once
// The achievement catalogue: what each goal is, how its progress counts and its coin prize.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utils/LocalizedString.h"

namespace Quorrel::Frolix::General::Data {

enum class AchievementType : int { Simple = 0, Incredible = 1, Value = 2, Unique = 3, EasterEggs = 4 };

struct AchievementInfo {
    std::string id;
    std::string icon;  // sprite key
    Common::LocalizedString name, description;
    int prize = 0;  // coins per collection (per newly found value for EasterEggs)
    AchievementType type = AchievementType::Simple;
    int amount = 0;  // the count or value to reach; Simple ignores it
};

class AchievementsData {
public:
    std::vector<AchievementInfo> achievementInfos;  // display order

    const std::vector<AchievementInfo>& AchievementInfos() const { return achievementInfos; }
    // The first record with that id, or null.
    const AchievementInfo* Get(std::string_view id) const;
    const AchievementInfo* operator[](std::string_view id) const { return Get(id); }
    bool TryGet(std::string_view id, const AchievementInfo*& info) const {
        info = Get(id);
        return info != nullptr;
    }
    bool Loaded() const { return !achievementInfos.empty(); }
};

void from_json(const nlohmann::json& j, AchievementInfo& info);
void from_json(const nlohmann::json& j, AchievementsData& data);

} // namespace Quorrel::Frolix::General::Data
