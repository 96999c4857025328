#pragma once
// Internal to engine/navigation: the Detour data behind a surface and the tile builder.
// Nothing outside this folder includes this header; Recast and Detour types stay here.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Types.h"
#include "engine/navigation/NavShape.h"

namespace engine::nav_detail {

// Detour keeps y up: the world's (x, y) is Detour's (x, z), at height 0.
inline void ToDt(Vec2 p, float* out) {
    out[0] = p.x;
    out[1] = 0;
    out[2] = p.y;
}
inline Vec2 FromDt(const float* v) { return {v[0], v[2]}; }
// Our area n is Recast's area n + 1 (0 is Recast's "nothing").
inline unsigned char ToRcArea(int area) { return static_cast<unsigned char>(area + 1); }
inline int FromRcArea(unsigned char a) { return int(a) - 1; }

struct Settings {
    Rect bounds{};
    float cellSize = 0.1f;
    float agentRadius = 0;
    float edgeError = 0;
    int tileCells = 64;
    bool ground = true;
    int groundArea = 0;
    bool operator==(const Settings&) const = default;

    float TileWorld() const { return float(tileCells) * cellSize; }
    int RadiusCells() const;
    int BorderCells() const { return RadiusCells() + 3; }
    int TilesX() const;
    int TilesY() const;
};

// A source in world space.
struct WorldShape {
    std::uint64_t owner = 0;
    std::int64_t part = 0;
    int area = 0;  // NotWalkable carves
    NavShape::Kind kind = NavShape::Kind::Polygon;  // Box arrives as a Polygon
    std::vector<Vec2> points;
    Vec2 center{};
    float radius = 0;
    Rect box{};
    std::uint64_t hash = 0;
};

struct IndexEntry {
    std::uint64_t hash;
    Rect box;
};
using SourceIndex = std::map<std::pair<std::uint64_t, std::int64_t>, IndexEntry>;

using AreaFlags = std::array<unsigned short, 32>;

struct NavData {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    Settings settings;
    AreaFlags areaFlags{};
    NavData() = default;
    NavData(const NavData&) = delete;
    NavData& operator=(const NavData&) = delete;
    ~NavData();

    // Filter over the areas of `mask`, with the default costs or the 32 given.
    dtQueryFilter Filter(int mask, const float* costs = nullptr) const;
    // Nearest polygon of the filter within `extent` (horizontal half size) of p.
    bool Nearest(Vec2 p, float extent, const dtQueryFilter& filter, dtPolyRef& ref, Vec2& onMesh) const;
    // The half size that covers the whole surface from anywhere in it.
    // Half size that reaches the whole surface from any point (outside it too).
    float WholeExtent() const { return 1e30f; }
    float StartExtent() const { return settings.agentRadius + 2 * settings.cellSize + 0.05f; }
    bool FindPath(Vec2 from, Vec2 to, const dtQueryFilter& filter, std::vector<dtPolyRef>& polys, Vec2& start,
                  Vec2& end, bool& partial) const;
    void StraightPath(Vec2 start, Vec2 end, const std::vector<dtPolyRef>& polys, std::vector<Vec2>& corners) const;
};

struct TileOut {
    int tx = 0, ty = 0;
    unsigned char* data = nullptr;  // null: the tile holds nothing
    int size = 0;
};

struct Job {
    bool full = true;
    bool valid = true;
    Settings settings;
    AreaFlags areaFlags{};
    std::vector<WorldShape> shapes;
    std::vector<std::pair<int, int>> tiles;  // to rebuild, for an update
    std::shared_ptr<SourceIndex> index;
    std::atomic<bool> cancelled{false};
    // Results.
    bool ok = false;
    std::vector<TileOut> out;
    std::shared_ptr<NavData> built;

    ~Job();
    void Run();
};

// Builds one tile's Detour data from the shapes; false on a Recast failure.
bool BuildTile(const Settings& s, const AreaFlags& flags, const std::vector<WorldShape>& shapes, int tx, int ty,
               TileOut& out);

} // namespace engine::nav_detail
