#pragma once
// The minigame catalogue.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/data/Level.h"

namespace Quorrel::Frolix::General::Data {

class LevelsData {
public:
    int daysNewLevel = 30;
    std::vector<Level> levels;

    const Level* GetLevel(std::string_view id) const;
    std::string GetIcon(std::string_view id) const;
    int GetPrize(std::string_view id) const;
    const std::vector<std::string>* GetScenes(std::string_view id) const;
    std::string GetLabel(std::string_view id) const;
    std::string GetDescription(std::string_view id) const;
    bool GetCanAlone(std::string_view id) const;
    std::vector<std::string> GetFreeIds(const std::vector<std::string>& picked) const;
    // One random id (only levels one person may play when `alone`); none when none is eligible.
    std::optional<std::string> GetRandomOne(bool alone) const;
    std::vector<std::string> GetRandomMany(bool alone) const;
    // The first level that lists this scene; empty when none does.
    std::string GetIdByScene(std::string_view scene) const;
    // Whole days since the level's release below daysNewLevel.
    bool IsNew(const Level& level) const;

    // Joins one record per file of `folder` (each minigame keeps its own, so none shares a file):
    // a record replaces one of the same id; the list then follows the collection's order.
    // Unreadable files are logged and skipped.
    void AddRecordsFrom(const std::filesystem::path& folder);

    const std::vector<Level>& Levels() const { return levels; }
    int DaysNewLevel() const { return daysNewLevel; }
    bool Loaded() const { return !levels.empty(); }

private:
    std::vector<std::string> EligibleIds(bool alone) const;
};

void from_json(const nlohmann::json& j, Level& l);
void from_json(const nlohmann::json& j, LevelsData& d);

} // namespace Quorrel::Frolix::General::Data
