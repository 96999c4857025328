#pragma once
// Tile maps stored as JSON assets by key (assets/<key>.json):
//
//   { "cellSize": [0.5, 0.5],
//     "tiles":  { "steel": { "class": "StoneTile", "fields": { "sprite": "bc/steel", "tileColliderType": "Grid" } } },
//     "legend": { "S": "steel", "W": "water" },
//     "layers": [ { "name": "Top", "tag": "Obstacle", "layer": "Default", "sortingLayer": "Default",
//                   "sortingOrder": 1, "collider": true, "navArea": "NotWalkable",
//                   "animationFrameRate": 1, "origin": [-13, -13], "legend": { ... },
//                   "rows": [ "SS..", "...." ] } ] }
//
// A legend maps one character to a tile: an entry of "tiles" (one shared tile per entry) or a
// registered tile class with its default fields. '.' and ' ' are empty cells. The first row is
// the top one; "origin" is the cell of the bottom row's first character. "navArea" names the
// navigation area of the layer's cells ("NotWalkable" carves); without it the layer is no
// navigation source.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Transform;

class TilemapAsset {
public:
    // A root object with a Grid and one child per layer; null (logged) when the asset is
    // missing or malformed. Bad entries inside a good asset are logged and skipped.
    static GameObject* Instantiate(std::string_view key, Transform* parent = nullptr);
    static GameObject* Build(const nlohmann::json& doc, const std::string& name, Transform* parent = nullptr);
};

} // namespace engine
