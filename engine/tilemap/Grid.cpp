/*
 * Converts between world points, the grid's local space and whole cells, using the object's
 * transform.
 */
#include "engine/tilemap/Grid.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

// Floor rather than truncation keeps negatives apart: with cell width 2, x = -1 falls in cell -1,
// not 0.
Vec3i Grid::LocalToCell(Vec2 local) const {
    return {int(std::floor(local.x / cellSize.x)), int(std::floor(local.y / cellSize.y)), 0};
}
Vec3i Grid::WorldToCell(Vec2 world) const { return LocalToCell(transform().InverseTransformPoint(world)); }
Vec2 Grid::CellToWorld(Vec3i cell) const { return transform().TransformPoint(CellToLocal(cell)); }
Vec2 Grid::GetCellCenterWorld(Vec3i cell) const { return transform().TransformPoint(GetCellCenterLocal(cell)); }

} // namespace engine
