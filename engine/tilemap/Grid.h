#pragma once
// The layout of a tile map: cells of `cellSize` in the object's local space, cell (0, 0)'s
// lower-left corner at the object's origin. Cells are (x, y, z) with z = 0 in a flat map.
#include "engine/base/Types.h"
#include "engine/core/Component.h"

namespace engine {

class Grid : public Component {
public:
    Vec2 cellSize{1, 1};

    // The cell holding a world point (floor on both axes, so -0.1 is in cell -1).
    Vec3i WorldToCell(Vec2 world) const;
    Vec3i LocalToCell(Vec2 local) const;
    // The cell's lower-left corner.
    Vec2 CellToWorld(Vec3i cell) const;
    Vec2 CellToLocal(Vec3i cell) const { return {float(cell.x) * cellSize.x, float(cell.y) * cellSize.y}; }
    Vec2 GetCellCenterWorld(Vec3i cell) const;
    Vec2 GetCellCenterLocal(Vec3i cell) const { return CellToLocal(cell) + cellSize * 0.5f; }
};

} // namespace engine
