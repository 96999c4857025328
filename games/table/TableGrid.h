#pragma once
// World positions of the pieces of a turn-table board: the grid is centred on x = 0 and on
// fieldYCenter, row 0 on top and column 0 on the left.
#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::TableGrid {

struct Grid {
    int rows = 1;
    int columns = 1;
    float distanceX = 1.0f; // between neighbouring centres along a row
    float distanceY = 1.0f; // between neighbouring centres down a column
    float fieldYCenter = 0.0f;
};

// Centre of the piece at (row, column).
constexpr engine::Vec2 CellPosition(const Grid& g, int row, int column) {
    return {-g.distanceX * float(g.columns - 1) * 0.5f + g.distanceX * float(column),
            g.fieldYCenter + g.distanceY * float(g.rows - 1) * 0.5f - g.distanceY * float(row)};
}

// Boxes games: the left wall of box (row, column) sits half a step left of its centre, the top
// wall half a step above. Valid for the wall places past the last row and column too.
constexpr engine::Vec2 LeftWallPosition(const Grid& g, int row, int column) {
    const engine::Vec2 c = CellPosition(g, row, column);
    return {c.x - g.distanceX * 0.5f, c.y};
}
constexpr engine::Vec2 TopWallPosition(const Grid& g, int row, int column) {
    const engine::Vec2 c = CellPosition(g, row, column);
    return {c.x, c.y + g.distanceY * 0.5f};
}

} // namespace Quorrel::Frolix::Games::TableGrid
