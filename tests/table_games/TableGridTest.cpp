// Board layout shared by the table games.
#include <gtest/gtest.h>

#include "games/table/TableGrid.h"

namespace G = Quorrel::Frolix::Games::TableGrid;

namespace {

// Checks by hand-worked numbers that cells and walls are laid out around the grid's centre, with
// rows running downwards.
TEST(TableGrid, CentresTheGridAndPutsRowZeroOnTop) {
    // With four columns 2 apart, column 0 lies 1.5 steps left of centre, at -3. Row 0 lies one
    // step of 1.5 above the middle row, which the offset puts at 0.5, giving 2.
    const G::Grid grid{3, 4, 2.0f, 1.5f, 0.5f};
    const struct {
        int row, column;
        float x, y;
    } cases[] = {{0, 0, -3.0f, 2.0f}, {0, 3, 3.0f, 2.0f}, {2, 0, -3.0f, -1.0f}, {1, 2, 1.0f, 0.5f}};
    for (const auto& c : cases) {
        const engine::Vec2 p = G::CellPosition(grid, c.row, c.column);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.row << "," << c.column;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.row << "," << c.column;
    }
}

TEST(TableGrid, WallsSitOnTheBoxEdges) {
    const G::Grid grid{2, 2, 1.0f, 1.0f, 0.0f};
    // Box (0,0) is centred at (-0.5, 0.5): left edge x = -1, top edge y = 1.
    EXPECT_FLOAT_EQ(G::LeftWallPosition(grid, 0, 0).x, -1.0f);
    EXPECT_FLOAT_EQ(G::LeftWallPosition(grid, 0, 0).y, 0.5f);
    EXPECT_FLOAT_EQ(G::LeftWallPosition(grid, 0, 2).x, 1.0f) << "the right wall of the last column";
    // Wall rows run from 0 to the row count, so row 2 closes a two-row grid.
    EXPECT_FLOAT_EQ(G::TopWallPosition(grid, 0, 1).y, 1.0f);
    EXPECT_FLOAT_EQ(G::TopWallPosition(grid, 2, 1).y, -1.0f) << "the bottom wall of the last row";
    EXPECT_FLOAT_EQ(G::TopWallPosition(grid, 2, 1).x, 0.5f);
}

} // namespace
