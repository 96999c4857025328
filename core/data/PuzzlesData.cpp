/*
 * Answers lookups by id or scene over the board-puzzle records and offers random picks from them.
 * The records come in through from_json, which fills the vector that each query scans. Getters by
 * id rest on GetPuzzle and return an empty, zero or null value for an unknown id. It mirrors
 * LevelsData, but has no eligibility filter and no merging of per-file records.
 */
#include "core/data/PuzzlesData.h"

#include <algorithm>

#include "core/data/CataloguePicks.h"
#include "core/utils/JsonRead.h"

namespace Quorrel::Frolix::General::Data {

// The first record with the id wins. The pointer, like the one from GetScenes, stays valid only
// while the puzzles vector is not changed.
const Puzzle* PuzzlesData::GetPuzzle(std::string_view id) const {
    for (const auto& p : puzzles)
        if (p.id == id) return &p;
    return nullptr;
}

std::string PuzzlesData::GetIcon(std::string_view id) const {
    const Puzzle* p = GetPuzzle(id);
    return p ? p->icon : std::string();
}

int PuzzlesData::GetPrize(std::string_view id) const {
    const Puzzle* p = GetPuzzle(id);
    return p ? p->prize : 0;
}

const std::vector<std::string>* PuzzlesData::GetScenes(std::string_view id) const {
    const Puzzle* p = GetPuzzle(id);
    return p ? &p->scenes : nullptr;
}

// If two records list the same scene, the earlier one in the catalogue is returned.
std::string PuzzlesData::GetIdByScene(std::string_view scene) const {
    for (const auto& p : puzzles)
        if (std::find(p.scenes.begin(), p.scenes.end(), scene) != p.scenes.end()) return p.id;
    return {};
}

std::string PuzzlesData::GetLabel(std::string_view id) const {
    const Puzzle* p = GetPuzzle(id);
    return p ? p->label.GetLocalizedString() : std::string();
}

std::string PuzzlesData::GetDescription(std::string_view id) const {
    const Puzzle* p = GetPuzzle(id);
    return p ? p->description.GetLocalizedString() : std::string();
}

// Returns ids in catalogue order. An empty picked list yields the whole catalogue; if all ids are
// picked, the result is empty.
std::vector<std::string> PuzzlesData::GetFreeIds(const std::vector<std::string>& picked) const {
    std::vector<std::string> out;
    for (const auto& p : puzzles)
        if (std::find(picked.begin(), picked.end(), p.id) == picked.end()) out.push_back(p.id);
    return out;
}

std::vector<std::string> PuzzlesData::AllIds() const {
    std::vector<std::string> out;
    for (const auto& p : puzzles) out.push_back(p.id);
    return out;
}

// The unnamed parameter keeps the signature in line with LevelsData::GetRandomOne, where it does
// filter.
std::optional<std::string> PuzzlesData::GetRandomOne(bool) const { return PickOne(AllIds()); }

std::vector<std::string> PuzzlesData::GetRandomMany(bool) const { return PickMany(AllIds()); }

bool PuzzlesData::IsNew(const Puzzle& puzzle) const { return Common::IsNewRelease(puzzle.release, daysNewLevel); }

void from_json(const nlohmann::json& j, Puzzle& p) {
    Json::Read(j, "id", p.id);
    Json::Read(j, "type", p.type);
    Json::Read(j, "icon", p.icon);
    Json::Read(j, "prize", p.prize);
    Json::Read(j, "canPlayWithoutMiniGames", p.canPlayWithoutMiniGames);
    Json::Read(j, "label", p.label);
    Json::Read(j, "description", p.description);
    Json::Read(j, "tutorial", p.tutorial);
    Json::Read(j, "release", p.release);
    Json::Read(j, "scenes", p.scenes);
}

// Must stay in this namespace beside its types, because nlohmann::json finds from_json by
// argument-dependent lookup.
void from_json(const nlohmann::json& j, PuzzlesData& d) {
    Json::Read(j, "daysNewLevel", d.daysNewLevel);
    Json::Read(j, "puzzles", d.puzzles);
}

} // namespace Quorrel::Frolix::General::Data
