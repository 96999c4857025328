/*
 * Supplies the default behaviour of tiles, the readers for their designer fields, and the table
 * that creates tiles by class name. TileRegistry::Create runs a factory, names the tile and hands
 * it the JSON fields; Configure pulls typed values out through TileFields, falling back where a
 * field is absent. From then on a Tile merely copies its stored values into the TileData that the
 * tile map passes for a cell.
 */
#include "engine/tilemap/TileBase.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/tilemap/Tilemap.h"

namespace engine {

// Leaves `data` as it came; Tilemap::RefreshTile passes a freshly reset TileData, so a tile
// without an override shows the defaults.
void TileBase::GetTileData(Vec3i, Tilemap&, TileData&) {}
bool TileBase::GetTileAnimationData(Vec3i, Tilemap&, TileAnimationData&) { return false; }
bool TileBase::StartUp(Vec3i, Tilemap&, GameObject*) { return true; }
// Tilemap::SetTile calls this to fill a new cell, so an override must still pass its own cell to
// Tilemap::RefreshTile or the cell keeps default data. That call doesn't come back here, so
// refreshing neighbours doesn't spread further.
void TileBase::RefreshTile(Vec3i cell, Tilemap& tilemap) { tilemap.RefreshTile(cell); }
void TileBase::Configure(const nlohmann::json&) {}

// physicsShape is left empty, so with the Sprite collider type the outline comes from the picture.
void Tile::GetTileData(Vec3i, Tilemap&, TileData& data) {
    data.sprite = sprite;
    data.color = color;
    data.transform = transform;
    data.gameObject = gameObject;
    data.colliderType = colliderType;
}

void Tile::Configure(const nlohmann::json& f) {
    sprite = TileFields::GetSprite(f, "sprite");
    color = TileFields::GetColor(f, "color", Color::White());
    colliderType = TileFields::GetColliderType(f, "colliderType", TileColliderType::Sprite);
    // Unlike the fields above, an absent or non-string value keeps the current gameObject. The
    // is_object test comes first because `f` is a null value when Create is called without fields.
    if (f.is_object() && f.contains("gameObject") && f["gameObject"].is_string()) gameObject = f["gameObject"].get<std::string>();
}

// --- fields ---

namespace {
// Treats a non-object, a missing key and an explicit null alike as absent, which the readers
// accept without a log line. The pointer refers into `f` and is valid only as long as `f` is.
const nlohmann::json* Field(const nlohmann::json& f, const char* key) {
    if (!f.is_object()) return nullptr;
    auto it = f.find(key);
    return it == f.end() || it->is_null() ? nullptr : &*it;
}
void Malformed(const char* key) { Log::Warningf("Tile field \"{}\" has the wrong type; its default is used", key); }
} // namespace

Sprite TileFields::GetSprite(const nlohmann::json& f, const char* key) {
    const auto* v = Field(f, key);
    if (!v) return {};
    if (!v->is_string()) {
        Malformed(key);
        return {};
    }
    const std::string name = v->get<std::string>();
    return name.empty() ? Sprite{} : SpriteAtlas::Get(name);
}

std::vector<Sprite> TileFields::GetSprites(const nlohmann::json& f, const char* key) {
    std::vector<Sprite> out;
    const auto* v = Field(f, key);
    if (!v) return out;
    if (!v->is_array()) {
        Malformed(key);
        return out;
    }
    // A bad element is logged and dropped, so the result can be shorter than the array: ["a", 3,
    // "b"] gives two sprites.
    for (const auto& s : *v)
        if (s.is_string()) out.push_back(SpriteAtlas::Get(s.get<std::string>()));
        else Malformed(key);
    return out;
}

float TileFields::GetFloat(const nlohmann::json& f, const char* key, float fallback) {
    const auto* v = Field(f, key);
    if (!v) return fallback;
    if (!v->is_number()) {
        Malformed(key);
        return fallback;
    }
    return v->get<float>();
}

int TileFields::GetInt(const nlohmann::json& f, const char* key, int fallback) {
    const auto* v = Field(f, key);
    if (!v) return fallback;
    // A number written with a fraction, even 2.0, doesn't count as an integer and gives the
    // fallback.
    if (!v->is_number_integer()) {
        Malformed(key);
        return fallback;
    }
    return v->get<int>();
}

Color TileFields::GetColor(const nlohmann::json& f, const char* key, Color fallback) {
    const auto* v = Field(f, key);
    if (!v) return fallback;
    Color c = fallback;
    if (!v->is_string() || !ParseColor(v->get<std::string>(), c)) {
        Malformed(key);
        return fallback;
    }
    return c;
}

TileColliderType TileFields::GetColliderType(const nlohmann::json& f, const char* key, TileColliderType fallback) {
    const auto* v = Field(f, key);
    if (!v) return fallback;
    // A non-string becomes an empty string, matches no name and ends in the same warning as a
    // misspelt one.
    const std::string s = v->is_string() ? v->get<std::string>() : std::string();
    if (s == "None") return TileColliderType::None;
    if (s == "Grid") return TileColliderType::Grid;
    if (s == "Sprite") return TileColliderType::Sprite;
    Malformed(key);
    return fallback;
}

unsigned TileFields::GetAnimationFlags(const nlohmann::json& f, const char* key) {
    const auto* v = Field(f, key);
    if (!v) return TileAnimationFlags::None;
    // An unsigned number is taken as the bit mask itself; names are combined instead. Both 5 and
    // ["LoopOnce", "UpdatePhysics"] give 1 | 4 = 5.
    if (v->is_number_unsigned()) return v->get<unsigned>();
    unsigned flags = 0;
    auto one = [&](const std::string& s) {
        if (s == "LoopOnce") flags |= TileAnimationFlags::LoopOnce;
        else if (s == "PauseAnimation") flags |= TileAnimationFlags::PauseAnimation;
        else if (s == "UpdatePhysics") flags |= TileAnimationFlags::UpdatePhysics;
        else if (s != "None") Malformed(key);
    };
    if (v->is_string()) one(v->get<std::string>());
    else if (v->is_array())
        for (const auto& s : *v)
            if (s.is_string()) one(s.get<std::string>());
    return flags;
}

// --- registry ---

namespace {
// The map is built on first use, so registering from another file's static initialiser works
// whatever the initialisation order.
std::map<std::string, TileRegistry::Factory>& Factories() {
    static std::map<std::string, TileRegistry::Factory> f{{"Tile", [] { return std::make_shared<Tile>(); }}};
    return f;
}
} // namespace

// Registering a name again replaces its factory; tiles already created are unaffected.
void TileRegistry::Register(const std::string& className, Factory factory) { Factories()[className] = std::move(factory); }

bool TileRegistry::Has(const std::string& className) { return Factories().count(className) != 0; }

std::shared_ptr<TileBase> TileRegistry::Create(const std::string& className, const nlohmann::json& fields) {
    auto it = Factories().find(className);
    if (it == Factories().end()) {
        Log::Errorf("Unknown tile class \"{}\"", className);
        return nullptr;
    }
    auto tile = it->second();
    if (!tile) return nullptr;
    // The name is set first, so a Configure override can already read name().
    tile->SetName(className);
    tile->Configure(fields);
    return tile;
}

} // namespace engine
