/*
 * Turns the cells of the Tilemap on the same object into box shapes, one for each cell that passes
 * the filter, and appends them to the caller's list.
 */
#include "engine/tilemap/TilemapNavSource.h"

#include "engine/core/GameObject.h"
#include "engine/tilemap/Tilemap.h"

namespace engine {

void TilemapNavSource::CollectNavShapes(std::vector<NavSourceShape>& out) const {
    const Tilemap* m = GetComponent<Tilemap>();
    if (!m) return;
    const Vec2 size = m->cellSize();
    const Affine2D toWorld = m->transform().localToWorld();
    m->ForEachCell([&](Vec3i cell, const Tilemap::Cell& c) {
        if (skipNonColliding && c.data.colliderType == TileColliderType::None) return;
        const Vec2 corner = m->CellToLocal(cell);
        NavSourceShape s;
        s.owner = InstanceId();
        // The cast through uint32 stops a negative y from sign-extending over x: cell (1, -1)
        // gives 0x1FFFFFFFF.
        s.part = (std::int64_t(cell.x) << 32) ^ std::int64_t(std::uint32_t(cell.y));
        s.shape = NavShape::Box({corner.x, corner.y, size.x, size.y}, area, toWorld);
        out.push_back(std::move(s));
    });
}

} // namespace engine
