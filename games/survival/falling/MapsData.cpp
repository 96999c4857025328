/*
 * Reads the fall patterns from JSON, keeps loaded sets by key and deals their patterns from a
 * shuffled deck. FromJson yields at least one pattern, which GetNext relies on. The deck is a list
 * of indexes into the patterns plus the place of the next one, stored in the set itself, so
 * whoever shares a set through Loaded also shares its deck.
 */
#include "games/survival/falling/MapsData.h"

#include <map>

#include "core/utils/ListExtension.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavAreas.h"

namespace Quorrel::Frolix::Games::Falling {

namespace {

std::map<std::string, std::shared_ptr<MapsData>>& Cache() {
    static std::map<std::string, std::shared_ptr<MapsData>> cache;
    // The static makes the hook register once, on first use; clearing drops the cache's share, and
    // a holder of a set keeps its own.
    static const int hook = engine::World::AddHook(engine::Phase::Reset, [] { cache.clear(); });
    (void)hook;
    return cache;
}

} // namespace

const std::vector<int>& MapsData::GetNext() {
    // -1 means no deck yet. With three patterns the place runs 1, 2, 3 after the three deals, and
    // at 3 the next call shuffles again.
    if (_pickedIndex != -1 && _pickedIndex < int(maps.size()))
        return maps[std::size_t(_mapIndexes[std::size_t(_pickedIndex++)])].points;
    _mapIndexes.clear();
    for (int i = 0; i < int(maps.size()); ++i) _mapIndexes.push_back(i);
    General::Common::ListExtension::Shuffle(_mapIndexes);
    // The front card is dealt by this very call, so the next one is at 1.
    _pickedIndex = 1;
    return maps[std::size_t(_mapIndexes.front())].points;
}

Map MapsData::BuiltIn() {
    Map map;
    map.points.assign(Cells, 0);
    for (int i = 0; i < Cells; ++i) {
        const int x = i % 9, y = i / 9;
        // Of the cells, 32 lie on the rim and one, cell 40 (x 4, y 4), in the middle.
        if (x == 0 || y == 0 || x == 8 || y == 8 || (x == 4 && y == 4)) map.points[std::size_t(i)] = engine::NavAreas::NotWalkable;
    }
    return map;
}

MapsData MapsData::FromJson(const nlohmann::json& doc, const std::string& key) {
    MapsData data;
    const nlohmann::json* list = doc.is_object() && doc.contains("maps") ? &doc["maps"] : nullptr;
    if (!list || !list->is_array()) engine::Log::Errorf("Falling: the patterns '{}' hold no list \"maps\"", key);
    else
        for (std::size_t n = 0; n < list->size(); ++n) {
            const auto& entry = (*list)[n];
            const nlohmann::json* points = entry.is_object() && entry.contains("points") ? &entry["points"] : nullptr;
            Map map;
            bool good = points && points->is_array() && int(points->size()) == Cells;
            if (good)
                for (const auto& cell : *points) {
                    // A number written with a fraction, even 1.0, is not an integer to the JSON
                    // library and drops the whole pattern.
                    if (!cell.is_number_integer()) {
                        good = false;
                        break;
                    }
                    map.points.push_back(cell.get<int>());
                }
            if (!good) {
                engine::Log::Errorf("Falling: pattern {} of '{}' is not {} whole numbers; it is left out", n, key, Cells);
                continue;
            }
            data.maps.push_back(std::move(map));
        }
    if (data.maps.empty()) {
        engine::Log::Errorf("Falling: the patterns '{}' hold no usable pattern; the built-in ring plays", key);
        data.maps.push_back(BuiltIn());
    }
    return data;
}

std::shared_ptr<MapsData> MapsData::Loaded(const std::string& key) {
    auto& cache = Cache();
    auto it = cache.find(key);
    return it == cache.end() ? nullptr : it->second;
}

// A second call with the same key replaces the set, and its deck with it.
void MapsData::Keep(const std::string& key, std::shared_ptr<MapsData> data) { Cache()[key] = std::move(data); }

} // namespace Quorrel::Frolix::Games::Falling
