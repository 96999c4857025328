/*
 * Looks up minigame records by id or scene, draws random picks from them and builds the list from
 * JSON. A catalogue parsed through from_json fills levels first, then AddRecordsFrom merges
 * per-game files into the same vector and sorts it. The id getters go through GetLevel and turn an
 * unknown id into an empty, zero, false or null result, so callers need no prior check. Random
 * picks first collect eligible ids and leave the draw to the CataloguePicks helpers.
 */
#include "core/data/LevelsData.h"

#include <algorithm>

#include "core/data/CataloguePicks.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/JsonRead.h"
#include "engine/base/FileStore.h"
#include "engine/base/Log.h"

namespace Quorrel::Frolix::General::Data {

// Linear search; the first match wins. The pointer refers into levels, so it must not be kept
// across AddRecordsFrom, which can reallocate, overwrite or reorder the elements. GetScenes passes
// on the same restriction.
const Level* LevelsData::GetLevel(std::string_view id) const {
    for (const auto& l : levels)
        if (l.id == id) return &l;
    return nullptr;
}

std::string LevelsData::GetIcon(std::string_view id) const {
    const Level* l = GetLevel(id);
    return l ? l->icon : std::string();
}

int LevelsData::GetPrize(std::string_view id) const {
    const Level* l = GetLevel(id);
    return l ? l->prize : 0;
}

const std::vector<std::string>* LevelsData::GetScenes(std::string_view id) const {
    const Level* l = GetLevel(id);
    return l ? &l->scenes : nullptr;
}

std::string LevelsData::GetLabel(std::string_view id) const {
    const Level* l = GetLevel(id);
    return l ? l->label.GetLocalizedString() : std::string();
}

std::string LevelsData::GetDescription(std::string_view id) const {
    const Level* l = GetLevel(id);
    return l ? l->description.GetLocalizedString() : std::string();
}

// An unknown id gives false, although the canAlone field itself defaults to true.
bool LevelsData::GetCanAlone(std::string_view id) const {
    const Level* l = GetLevel(id);
    return l && l->canAlone;
}

// Keeps catalogue order. Ids in picked that the catalogue lacks have no effect.
std::vector<std::string> LevelsData::GetFreeIds(const std::vector<std::string>& picked) const {
    std::vector<std::string> out;
    for (const auto& l : levels)
        if (std::find(picked.begin(), picked.end(), l.id) == picked.end()) out.push_back(l.id);
    return out;
}

std::vector<std::string> LevelsData::EligibleIds(bool alone) const {
    std::vector<std::string> out;
    for (const auto& l : levels)
        if (!alone || l.canAlone) out.push_back(l.id);
    return out;
}

std::optional<std::string> LevelsData::GetRandomOne(bool alone) const { return PickOne(EligibleIds(alone)); }

std::vector<std::string> LevelsData::GetRandomMany(bool alone) const { return PickMany(EligibleIds(alone)); }

std::string LevelsData::GetIdByScene(std::string_view scene) const {
    for (const auto& l : levels)
        if (std::find(l.scenes.begin(), l.scenes.end(), scene) != l.scenes.end()) return l.id;
    return {};
}

bool LevelsData::IsNew(const Level& level) const { return Common::IsNewRelease(level.release, daysNewLevel); }

void LevelsData::AddRecordsFrom(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With ec passed, a folder that cannot be opened gives an empty iteration instead of an
    // exception, and the existing list is then merely sorted.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified, so sorting the paths makes the outcome repeatable: if a.json
    // and b.json carry the same id, b.json is merged later and wins.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string text;
        if (engine::FileStore::Read(file, text) != engine::ReadStatus::Ok) {
            engine::Log::Errorf("Level record {} could not be read", file.string());
            continue;
        }
        Level record;
        // Parse and conversion errors are caught per file, so one bad record does not stop the
        // rest from loading.
        try {
            const auto j = nlohmann::json::parse(text);
            if (!j.is_object()) throw std::runtime_error("not a JSON object");
            record = j.get<Level>();
        } catch (const std::exception& e) {
            engine::Log::Errorf("Level record {} is unreadable: {}", file.string(), e.what());
            continue;
        }
        if (record.id.empty()) {
            engine::Log::Errorf("Level record {} has no id; skipped", file.string());
            continue;
        }
        auto same = std::find_if(levels.begin(), levels.end(), [&](const Level& l) { return l.id == record.id; });
        // Replaces the whole record; fields of the old one are not merged in.
        if (same != levels.end()) *same = std::move(record);
        else levels.push_back(std::move(record));
    }
    const auto& known = Games::LevelRegistry::KnownIds();
    // Position in KnownIds: "Memory" gives 0, "Collapse" 1. An id not in that list gets the list's
    // size, 32, and so sorts behind the known ones.
    auto rank = [&](const Level& l) {
        return std::size_t(std::find(known.begin(), known.end(), l.id) - known.begin());
    };
    // Stability matters for the unknown ids: they share one rank and keep their previous relative
    // order.
    std::stable_sort(levels.begin(), levels.end(), [&](const Level& a, const Level& b) { return rank(a) < rank(b); });
}

void from_json(const nlohmann::json& j, Level& l) {
    Json::Read(j, "id", l.id);
    Json::Read(j, "icon", l.icon);
    Json::Read(j, "canAlone", l.canAlone);
    Json::Read(j, "prize", l.prize);
    if (auto it = j.find("time"); it != j.end() && it->is_object()) {
        Json::Read(*it, "x", l.time.x);
        Json::Read(*it, "y", l.time.y);
    }
    Json::Read(j, "label", l.label);
    Json::Read(j, "description", l.description);
    Json::Read(j, "tutorial", l.tutorial);
    Json::Read(j, "release", l.release);
    Json::Read(j, "scenes", l.scenes);
}

void from_json(const nlohmann::json& j, LevelsData& d) {
    Json::Read(j, "daysNewLevel", d.daysNewLevel);
    Json::Read(j, "levels", d.levels);
}

} // namespace Quorrel::Frolix::General::Data
