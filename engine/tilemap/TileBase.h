#pragma once
// Tiles: what a cell of a tile map shows and how it collides. A tile is shared by every cell
// that holds it; the tile map asks it for each cell's data when the cell is set or refreshed.
// Custom tiles derive from TileBase, override the hooks, and register by name with a factory
// that reads their designer fields from JSON (map assets name them in their legend).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Affine2D.h"
#include "engine/base/Types.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

class GameObject;
class Tilemap;

// How a cell collides: not at all, as the whole cell, or as the shape its sprite gives.
enum class TileColliderType { None, Sprite, Grid };

namespace TileAnimationFlags {
inline constexpr unsigned None = 0;
inline constexpr unsigned LoopOnce = 1;        // stops on the last frame
inline constexpr unsigned PauseAnimation = 2;  // stays on its start frame
inline constexpr unsigned UpdatePhysics = 4;   // kept for data; colliders follow the tile's sprite
}

struct TileData {
    Sprite sprite;
    Color color = Color::White();
    Affine2D transform{};  // about the cell's centre
    std::string gameObject;  // template key instantiated in the cell, if any
    TileColliderType colliderType = TileColliderType::Sprite;
    // Collision outlines in cell units (0..1 from the lower-left corner). Empty: the sprite's
    // opaque parts give the shape.
    std::vector<std::vector<Vec2>> physicsShape;
};

struct TileAnimationData {
    std::vector<Sprite> animatedSprites;
    float animationSpeed = 1;
    float animationStartTime = 0;  // seconds at the map's frame rate
    unsigned flags = TileAnimationFlags::None;
};

class TileBase {
public:
    virtual ~TileBase() = default;
    virtual void GetTileData(Vec3i cell, Tilemap& tilemap, TileData& data);
    // False: the cell is not animated.
    virtual bool GetTileAnimationData(Vec3i cell, Tilemap& tilemap, TileAnimationData& data);
    // After the cell is set; `instance` is the cell's object, or null. False logs a warning.
    virtual bool StartUp(Vec3i cell, Tilemap& tilemap, GameObject* instance);
    // Asks the map to refresh this cell (a tile may refresh its neighbours too).
    virtual void RefreshTile(Vec3i cell, Tilemap& tilemap);
    // Designer fields from a map asset's tile entry.
    virtual void Configure(const nlohmann::json& fields);

    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }

private:
    std::string _name;
};

// A plain tile: one sprite, colour, transform, collider type, optional object.
class Tile : public TileBase {
public:
    Sprite sprite;
    Color color = Color::White();
    Affine2D transform{};
    std::string gameObject;
    TileColliderType colliderType = TileColliderType::Sprite;

    void GetTileData(Vec3i cell, Tilemap& tilemap, TileData& data) override;
    void Configure(const nlohmann::json& fields) override;
};

// Reading designer fields; missing or malformed values give the fallback (malformed ones logged).
struct TileFields {
    static Sprite GetSprite(const nlohmann::json& f, const char* key);
    static std::vector<Sprite> GetSprites(const nlohmann::json& f, const char* key);
    static float GetFloat(const nlohmann::json& f, const char* key, float fallback);
    static int GetInt(const nlohmann::json& f, const char* key, int fallback);
    static Color GetColor(const nlohmann::json& f, const char* key, Color fallback);
    static TileColliderType GetColliderType(const nlohmann::json& f, const char* key, TileColliderType fallback);
    static unsigned GetAnimationFlags(const nlohmann::json& f, const char* key);
};

// Tile classes by name. "Tile" is always there; the registry outlives World::Reset.
class TileRegistry {
public:
    using Factory = std::function<std::shared_ptr<TileBase>()>;
    static void Register(const std::string& className, Factory factory);
    template <class T> static void Register(const std::string& className) {
        Register(className, [] { return std::make_shared<T>(); });
    }
    static bool Has(const std::string& className);
    // A new tile of the class, configured from `fields`; null (logged) for an unknown class.
    static std::shared_ptr<TileBase> Create(const std::string& className, const nlohmann::json& fields = {});
};

} // namespace engine
