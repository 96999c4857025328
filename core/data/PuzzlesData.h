#pragma once
// The board-puzzle catalogue. Every puzzle may be played alone.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/data/Puzzle.h"

namespace Quorrel::Frolix::General::Data {

class PuzzlesData {
public:
    int daysNewLevel = 30;
    std::vector<Puzzle> puzzles;

    const Puzzle* GetPuzzle(std::string_view id) const;
    std::string GetIcon(std::string_view id) const;
    int GetPrize(std::string_view id) const;
    const std::vector<std::string>* GetScenes(std::string_view id) const;
    // The id of the record listing that scene; empty when none does.
    std::string GetIdByScene(std::string_view scene) const;
    std::string GetLabel(std::string_view id) const;
    std::string GetDescription(std::string_view id) const;
    std::vector<std::string> GetFreeIds(const std::vector<std::string>& picked) const;
    // `alone` is ignored: every puzzle is eligible.
    std::optional<std::string> GetRandomOne(bool alone) const;
    std::vector<std::string> GetRandomMany(bool alone) const;
    bool IsNew(const Puzzle& puzzle) const;

    const std::vector<Puzzle>& Puzzles() const { return puzzles; }
    int DaysNewLevel() const { return daysNewLevel; }
    bool Loaded() const { return !puzzles.empty(); }

private:
    std::vector<std::string> AllIds() const;
};

void from_json(const nlohmann::json& j, Puzzle& p);
void from_json(const nlohmann::json& j, PuzzlesData& d);

} // namespace Quorrel::Frolix::General::Data
