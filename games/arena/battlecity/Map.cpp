/*
 * Finds the layers of a loaded tile map and defines the brick, steel and water tiles drawn on
 * them. Each tile starts with built-in sprites, Configure replaces the settings present in the
 * asset's fields, and GetTileData hands the outcome to the tilemap. Steel and water answer from
 * their own fields, while a brick looks up its cell's mask in the running level on each call, so
 * one tile object can serve cells in different states of damage. The three types are registered by
 * name during static initialization.
 */
#include "games/arena/battlecity/Map.h"

#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tilemap/TilemapAsset.h"
#include "games/arena/battlecity/BattleCity.h"
#include "games/arena/battlecity/BattleCityTuning.h"

namespace Quorrel::Frolix::Games::BattleCity {

using engine::TileFields;

Map* Map::Load(const std::string& key, engine::Transform* parent) {
    engine::GameObject* root = engine::TilemapAsset::Instantiate(key, parent);
    return root ? Attach(*root) : nullptr;
}

Map* Map::Attach(engine::GameObject& root) {
    auto* map = root.AddComponent<Map>();
    // Names must match exactly. A layer that is not found leaves its reference unset, and if two
    // share a name the later one wins.
    for (auto* layer : root.GetComponentsInChildren<engine::Tilemap>(true)) {
        if (layer->gameObject().Name() == "Top") map->tilemapTop = layer;
        else if (layer->gameObject().Name() == "Bottom") map->tilemapBottom = layer;
    }
    return map;
}

// ---- Bricks. ----

std::string BricksTile::FieldName(int sides) {
    std::string name = "bricks";
    // Digits run from the high bit down, so the first stands for quarter 0, the top left. Mask 13
    // gives "bricks1101", a brick without its bottom-right quarter.
    for (int bit = 3; bit >= 0; --bit) name += (sides >> bit) & 1 ? '1' : '0';
    return name;
}

BricksTile::BricksTile() {
    // Starts at 1 because an empty cell has no art; slot 0 keeps a default sprite.
    for (int mask = 1; mask <= 15; ++mask)
        sprites[std::size_t(mask)] = engine::SpriteAtlas::Get("game/battlecity_" + FieldName(mask));
}

void BricksTile::Configure(const nlohmann::json& fields) {
    for (int mask = 1; mask <= 15; ++mask) {
        const std::string key = FieldName(mask);
        // Masks the asset does not mention keep the atlas sprite from the constructor.
        if (fields.contains(key)) sprites[std::size_t(mask)] = TileFields::GetSprite(fields, key.c_str());
    }
    tileColliderType = TileFields::GetColliderType(fields, "tileColliderType", tileColliderType);
}

engine::Sprite BricksTile::GetSprite(int sides) const {
    // Keeps a mask outside the table from indexing past the array; an empty sprite comes back
    // instead.
    if (sides < 1 || sides > 15) return {};
    return sprites[std::size_t(sides)];
}

void BricksTile::GetTileData(engine::Vec3i cell, engine::Tilemap&, engine::TileData& data) {
    const BattleCity* level = BattleCity::Running();
    // Without a running level the brick counts as whole, mask 15. A mask of 0 yields no sprite and
    // no collision shapes.
    const int mask = level ? const_cast<BattleCity*>(level)->GetBricksSides(cell) : 15;
    data.transform = {};
    data.color = engine::Color::White();
    data.sprite = GetSprite(mask);
    data.colliderType = tileColliderType;
    // The quarters left collide, whatever the art's outline.
    data.physicsShape = Rules::QuarterShapes(mask);
}

// ---- Steel. ----

StoneTile::StoneTile() { sprite = engine::SpriteAtlas::Get("game/battlecity_steel"); }

void StoneTile::Configure(const nlohmann::json& fields) {
    // The sprite getter takes no fallback, so the key is tested first to keep the default. The
    // collider getter is passed the current value for that purpose.
    if (fields.contains("sprite")) sprite = TileFields::GetSprite(fields, "sprite");
    tileColliderType = TileFields::GetColliderType(fields, "tileColliderType", tileColliderType);
}

void StoneTile::GetTileData(engine::Vec3i, engine::Tilemap&, engine::TileData& data) {
    data.transform = {};
    data.color = engine::Color::White();
    data.sprite = sprite;
    data.colliderType = tileColliderType;
}

// ---- Water. ----

WaterTile::WaterTile() {
    animatedSprites = {engine::SpriteAtlas::Get("game/battlecity_water1"), engine::SpriteAtlas::Get("game/battlecity_water2")};
}

void WaterTile::Configure(const nlohmann::json& fields) {
    if (fields.contains("animatedSprites")) animatedSprites = TileFields::GetSprites(fields, "animatedSprites");
    minSpeed = TileFields::GetFloat(fields, "minSpeed", minSpeed);
    maxSpeed = TileFields::GetFloat(fields, "maxSpeed", maxSpeed);
    animationStartTime = TileFields::GetFloat(fields, "animationStartTime", animationStartTime);
    animationStartFrame = TileFields::GetInt(fields, "animationStartFrame", animationStartFrame);
    tileColliderType = TileFields::GetColliderType(fields, "tileColliderType", tileColliderType);
    // Guarded like the sprites, since this getter has no fallback argument either.
    if (fields.contains("tileAnimationFlags")) tileAnimationFlags = TileFields::GetAnimationFlags(fields, "tileAnimationFlags");
}

void WaterTile::GetTileData(engine::Vec3i, engine::Tilemap&, engine::TileData& data) {
    data.transform = {};
    data.color = engine::Color::White();
    // With no frames, the sprite and collider type stay as the caller passed them in.
    if (animatedSprites.empty()) return;
    // The last frame serves as the still picture.
    data.sprite = animatedSprites.back();
    data.colliderType = tileColliderType;
}

bool WaterTile::GetTileAnimationData(engine::Vec3i, engine::Tilemap& tilemap, engine::TileAnimationData& data) {
    if (animatedSprites.empty()) return false;
    data.animatedSprites = animatedSprites;
    // Drawn anew on each call, so when minSpeed and maxSpeed differ, cells can animate at
    // different speeds.
    data.animationSpeed = engine::Random::Range(minSpeed, maxSpeed);
    data.animationStartTime = animationStartTime;
    data.flags = tileAnimationFlags;
    const int frames = int(animatedSprites.size());
    // The start frame counts from 1, and 0 leaves animationStartTime in charge. Frame 3 at a rate
    // of 4 starts at (3 - 1) / 4 = 0.5. The rate test prevents a division by zero, and a frame
    // beyond the list is ignored.
    if (animationStartFrame > 0 && animationStartFrame <= frames && tilemap.animationFrameRate > 0)
        data.animationStartTime = float(animationStartFrame - 1) / tilemap.animationFrameRate;
    return true;
}

bool WaterTile::StartUp(engine::Vec3i cell, engine::Tilemap& tilemap, engine::GameObject* instance) {
    const bool result = TileBase::StartUp(cell, tilemap, instance);
    // Only a cell that has an instance object gets the layer; the base class's result is returned
    // either way.
    if (instance) instance->SetLayer(engine::LayerMask::NameToLayer("Walkable"));
    return result;
}

namespace {
// The constructor of the global below does the registering, before any code asks for it by call.
// Initialization order between source files is not fixed, so keep work that needs other globals
// out of here.
struct RegisterTiles {
    RegisterTiles() {
        engine::TileRegistry::Register<BricksTile>("BricksTile");
        engine::TileRegistry::Register<StoneTile>("StoneTile");
        engine::TileRegistry::Register<WaterTile>("WaterTile");
    }
} registerTiles;
} // namespace

} // namespace Quorrel::Frolix::Games::BattleCity
