#pragma once
// A BattleCity map: a top layer of walls (bricks destroyed a quarter at a time, steel removed
// whole by the heaviest tanks) and an optional bottom layer of water, in cells of 0.5. The map
// is a tile map asset; its root gets a Map that finds the two layers by name.
#include <array>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/tilemap/TileBase.h"
#include "engine/tilemap/Tilemap.h"

namespace Quorrel::Frolix::Games::BattleCity {

class Map : public engine::Behaviour {
public:
    static constexpr float CellSize = 0.5f;

    engine::Ref<engine::Tilemap> tilemapTop;     // walls, tagged "Obstacle"
    engine::Ref<engine::Tilemap> tilemapBottom;  // water; unset on maps without it

    engine::Tilemap* Top() const { return tilemapTop.Get(); }
    engine::Tilemap* Bottom() const { return tilemapBottom.Get(); }

    // Loads a map asset under `parent` and puts a Map on its root; null when it cannot load.
    static Map* Load(const std::string& key, engine::Transform* parent = nullptr);
    // Puts a Map on a tile map's root and finds its "Top" and "Bottom" layers.
    static Map* Attach(engine::GameObject& root);
};

// A brick cell: its sprite and collider follow the quarters left in the level's mask table.
class BricksTile : public engine::TileBase {
public:
    BricksTile();
    // By mask, 1 to 15; index 0 unused.
    std::array<engine::Sprite, 16> sprites;
    engine::TileColliderType tileColliderType = engine::TileColliderType::Sprite;

    void GetTileData(engine::Vec3i cell, engine::Tilemap& tilemap, engine::TileData& data) override;
    void Configure(const nlohmann::json& fields) override;
    // None for 0 or any value outside 1..15.
    engine::Sprite GetSprite(int sides) const;
    // The designer field name of a mask: "bricks" and its four base-2 digits.
    static std::string FieldName(int sides);
};

class StoneTile : public engine::TileBase {
public:
    StoneTile();
    engine::Sprite sprite;
    engine::TileColliderType tileColliderType = engine::TileColliderType::Grid;

    void GetTileData(engine::Vec3i cell, engine::Tilemap& tilemap, engine::TileData& data) override;
    void Configure(const nlohmann::json& fields) override;
};

class WaterTile : public engine::TileBase {
public:
    WaterTile();
    std::vector<engine::Sprite> animatedSprites;
    float minSpeed = 1, maxSpeed = 1;
    float animationStartTime = 0;
    int animationStartFrame = 0;
    engine::TileColliderType tileColliderType = engine::TileColliderType::Grid;
    unsigned tileAnimationFlags = engine::TileAnimationFlags::None;

    void GetTileData(engine::Vec3i cell, engine::Tilemap& tilemap, engine::TileData& data) override;
    bool GetTileAnimationData(engine::Vec3i cell, engine::Tilemap& tilemap, engine::TileAnimationData& data) override;
    bool StartUp(engine::Vec3i cell, engine::Tilemap& tilemap, engine::GameObject* instance) override;
    void Configure(const nlohmann::json& fields) override;
};

} // namespace Quorrel::Frolix::Games::BattleCity
