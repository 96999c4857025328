/*
 * Turns a JSON document into a root object with a Grid and one child object per layer. The named
 * tiles are created first, then each layer merges its legend with the shared one, resolves every
 * character to a tile and sets cells from its text rows. Tiles are shared across all layers of the
 * map through `tiles`. The layer list and the cell size are checked before the first object is
 * created, so a rejected document leaves nothing behind in the scene.
 */
#include "engine/tilemap/TilemapAsset.h"

#include <map>
#include <memory>
#include <set>

#include "engine/base/Assets.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "engine/tilemap/TilemapNavSource.h"
#include "engine/tilemap/TilemapRenderer.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Needs exactly two numbers, and leaves `out` untouched when it returns false.
bool ReadVec2(const Json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

} // namespace

GameObject* TilemapAsset::Instantiate(std::string_view key, Transform* parent) {
    Json doc;
    if (!Assets::LoadJson(key, doc)) return nullptr;
    return Build(doc, std::string(key), parent);
}

GameObject* TilemapAsset::Build(const Json& doc, const std::string& name, Transform* parent) {
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array()) {
        Log::Errorf("Tile map \"{}\" has no layer list", name);
        return nullptr;
    }
    Vec2 cellSize{1, 1};
    // A missing size keeps 1 by 1. Zero is refused because positions are the cell index times the
    // size, so all cells would land on one spot.
    if (doc.contains("cellSize") && (!ReadVec2(doc["cellSize"], cellSize) || cellSize.x <= 0 || cellSize.y <= 0)) {
        Log::Errorf("Tile map \"{}\" has a bad cell size", name);
        return nullptr;
    }

    // One shared tile per named entry.
    std::map<std::string, std::shared_ptr<TileBase>> tiles;
    if (doc.contains("tiles") && doc["tiles"].is_object()) {
        for (auto& [id, entry] : doc["tiles"].items()) {
            std::string cls = entry.is_object() ? entry.value("class", std::string("Tile")) : std::string();
            // Catches entries that aren't objects before `entry.value` is used on them below.
            if (cls.empty()) {
                Log::Warningf("Tile map \"{}\": tile \"{}\" is not an object; skipped", name, id);
                continue;
            }
            auto tile = TileRegistry::Create(cls, entry.value("fields", Json::object()));
            // An entry whose class is unknown was logged by Create and is not stored, so a legend
            // naming it goes through the remaining steps of `resolve`.
            if (tile) tiles[id] = tile;
        }
    }
    // Entries of "tiles" win over registered classes of the same name. Each outcome is stored, so
    // a class named by several layers yields one shared tile, and an unknown name is stored as
    // null and warned about once per map.
    auto resolve = [&](const std::string& id) -> std::shared_ptr<TileBase> {
        if (auto it = tiles.find(id); it != tiles.end()) return it->second;
        if (TileRegistry::Has(id)) return tiles[id] = TileRegistry::Create(id);
        Log::Warningf("Tile map \"{}\": legend names unknown tile \"{}\"", name, id);
        return tiles[id] = nullptr;
    };
    const Json shared = doc.value("legend", Json::object());

    GameObject* root = GameObject::Create(name, parent);
    // The size must be set before the layers are filled: SetTile positions a cell's object at the
    // cell's centre when it creates it.
    root->AddComponent<Grid>()->cellSize = cellSize;
    for (const Json& L : doc["layers"]) {
        if (!L.is_object()) {
            Log::Warningf("Tile map \"{}\": a layer is not an object; skipped", name);
            continue;
        }
        GameObject* go = GameObject::Create(L.value("name", std::string("Layer")), &root->transform());
        if (L.contains("tag") && L["tag"].is_string()) go->SetTag(L["tag"].get<std::string>());
        if (L.contains("layer") && L["layer"].is_string()) {
            int layer = LayerMask::NameToLayer(L["layer"].get<std::string>());
            if (layer < 0) Log::Warningf("Tile map \"{}\": unknown layer \"{}\"", name, L["layer"].get<std::string>());
            else go->SetLayer(layer);
        }
        auto* map = go->AddComponent<Tilemap>();
        map->animationFrameRate = L.value("animationFrameRate", 1.f);

        // A copy, so one layer's changes don't reach the next. The layer's own legend overrides it
        // character by character: shared {S: steel, W: water} with {W: ice} gives S steel and W
        // ice.
        Json legend = shared;
        if (L.contains("legend") && L["legend"].is_object())
            for (auto& [ch, id] : L["legend"].items()) legend[ch] = id;
        std::map<char, std::shared_ptr<TileBase>> byChar;
        for (auto& [ch, id] : legend.items()) {
            // size() counts bytes, so a character outside ASCII, which takes several bytes in
            // UTF-8, is refused here.
            if (ch.size() != 1 || !id.is_string()) {
                Log::Warningf("Tile map \"{}\": legend entry \"{}\" must map one character to a tile name", name, ch);
                continue;
            }
            // Resolved even if no row uses the character, so an unknown name is reported either
            // way. A null result stays in the map and leaves its cells empty without the "not in
            // the legend" warning.
            byChar[ch[0]] = resolve(id.get<std::string>());
        }
        // A missing or malformed origin leaves the layer at (0, 0).
        int ox = 0, oy = 0;
        if (L.contains("origin")) {
            const Json& o = L["origin"];
            if (o.is_array() && o.size() == 2 && o[0].is_number_integer() && o[1].is_number_integer()) {
                ox = o[0].get<int>();
                oy = o[1].get<int>();
            } else {
                Log::Warningf("Tile map \"{}\": layer origin must be two integers", name);
            }
        }
        const Json rows = L.value("rows", Json::array());
        // Limits the warning to one per character and layer.
        std::set<char> unknown;
        const int height = int(rows.size());
        for (int r = 0; r < height; ++r) {
            // A row that isn't a string is left empty but still counts in `height`, so the other
            // rows keep their places.
            if (!rows[std::size_t(r)].is_string()) continue;
            const std::string row = rows[std::size_t(r)].get<std::string>();
            for (int x = 0; x < int(row.size()); ++x) {
                const char ch = row[std::size_t(x)];
                // Tested before the legend, so an entry for '.' or ' ' has no effect.
                if (ch == '.' || ch == ' ') continue;
                auto it = byChar.find(ch);
                if (it == byChar.end()) {
                    if (unknown.insert(ch).second)
                        Log::Warningf("Tile map \"{}\": character '{}' is not in the legend; left empty", name, ch);
                    continue;
                }
                // Rows are listed top down while y grows upwards. With origin [-13, -13] and two
                // rows, the second character of the first row goes to (-13 + 1, -13 + (2 - 1 - 0))
                // = (-12, -12), and the last row lies at y = -13.
                if (it->second) map->SetTile({ox + x, oy + (height - 1 - r), 0}, it->second);
            }
        }
        // The components that follow the map are added after its cells are filled; the collider,
        // for one, picks up existing cells when it is enabled instead of handling an event for
        // each.
        auto* renderer = go->AddComponent<TilemapRenderer>();
        renderer->sortingLayerName = L.value("sortingLayer", std::string("Default"));
        renderer->sortingOrder = L.value("sortingOrder", 0);
        if (L.value("collider", false)) go->AddComponent<TilemapCollider2D>();
        if (L.contains("navArea") && L["navArea"].is_string()) {
            const std::string areaName = L["navArea"].get<std::string>();
            int area = areaName == "NotWalkable" ? NavAreas::NotWalkable : NavAreas::GetAreaFromName(areaName);
            // The name is tested as well as the number, so "NotWalkable" is accepted whatever its
            // constant is. An unknown area only costs the layer its navigation source.
            if (area == -1 && areaName != "NotWalkable")
                Log::Warningf("Tile map \"{}\": unknown navigation area \"{}\"", name, areaName);
            else go->AddComponent<TilemapNavSource>()->area = area;
        }
    }
    return root;
}

} // namespace engine
