// The labyrinth model and the wall-piece choice on fixed seeds and hand-made grids.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <queue>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "games/steering/maze/Labyrinth.h"
#include "games/steering/maze/Maze.h"

namespace steering {
namespace {

using namespace Quorrel::Frolix::Games::Maze;
using Quorrel::Frolix::General::Enums::AllPlayers;
using Quorrel::Frolix::General::Enums::Players;

constexpr int W = 26, H = 20;

std::array<Labyrinth::Seeds, 4> SeedsFrom(std::uint32_t seed) {
    std::array<Labyrinth::Seeds, 4> seeds;
    for (auto& s : seeds) {
        s = {seed, seed * 7 + 1, seed * 13 + 5};
        seed = seed * 31 + 3;
    }
    return seeds;
}

// Copy 0 as carved, before any opening.
Labyrinth Carved(std::uint32_t seed) {
    Labyrinth l(W, H, 1, H - 3, W - 3, 1, SeedsFrom(seed)[0]);
    l.CreateMaze();
    return l;
}

// Open cells reached from (x, y) through open cells.
std::set<std::pair<int, int>> Reach(const Labyrinth& l, int x, int y) {
    std::set<std::pair<int, int>> seen{{x, y}};
    std::queue<std::pair<int, int>> todo;
    todo.push({x, y});
    while (!todo.empty()) {
        auto [cx, cy] = todo.front();
        todo.pop();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            if (l.IsOpen(cx + dx, cy + dy) && seen.insert({cx + dx, cy + dy}).second) todo.push({cx + dx, cy + dy});
    }
    return seen;
}

bool IsRoom(int x, int y) { return x % 2 == 1 && y % 2 == 1 && x < W - 1 && y < H - 1; }

TEST(LabyrinthTest, TheCarvingIsAPerfectMazeOverEveryRoom) {
    for (std::uint32_t seed : {1u, 2u, 3u, 17u, 99u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Labyrinth l = Carved(seed);
        EXPECT_EQ(l.Start().X, W - 3);  // start and finish swapped after carving
        EXPECT_EQ(l.Start().Y, 1);
        EXPECT_EQ(l.Finish().X, 1);
        EXPECT_EQ(l.Finish().Y, H - 3);
        int rooms = 0, passages = 0;
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                if (!l.At(x, y)._isCell) continue;
                if (IsRoom(x, y)) ++rooms;
                else {
                    ++passages;
                    // A passage joins two rooms: never a pillar, a border or the last lines.
                    EXPECT_TRUE((x % 2) != (y % 2) && x > 0 && y > 0 && x < W - 2 && y < H - 2) << x << "," << y;
                }
            }
        EXPECT_EQ(rooms, 108);
        EXPECT_EQ(passages, 107);  // a tree over 108 rooms: one route between any two
        const auto reached = Reach(l, 23, 1);
        EXPECT_EQ(reached.size(), std::size_t(rooms + passages));
    }
}

TEST(LabyrinthTest, ADefaultArgumentTakesTheDefaultStartAndFinish) {
    const Labyrinth l(W, H, -1, 5, 7, 7);
    EXPECT_EQ(std::pair(l.Start().X, l.Start().Y), std::pair(1, 1));
    EXPECT_EQ(std::pair(l.Finish().X, l.Finish().Y), std::pair(W - 3, H - 3));
}

TEST(LabyrinthTest, TheCopiesMirrorTheInteriorAndKeepTheBorders) {
    const auto set = Labyrinth::BuildSeatCopies(W, H, SeedsFrom(5));
    // Before the openings, so the mirror is compared as made.
    const Labyrinth c0 = Carved(5);
    struct Mirror {
        Players seat;
        bool horizontal, vertical;
    };
    for (const Mirror m : {Mirror{Players::Green, true, false}, {Players::Red, true, true}, {Players::Pink, false, true}}) {
        Labyrinth copy(W, H, 1, 1, W - 3, H - 3);
        copy.Reverse(c0, m.horizontal, m.vertical);
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                const bool interior = x > 0 && x < W - 2 && y > 0 && y < H - 2;
                const int sx = interior && m.horizontal ? W - 2 - x : x;
                const int sy = interior && m.vertical ? H - 2 - y : y;
                ASSERT_EQ(copy.At(x, y)._isCell, c0.At(sx, sy)._isCell) << int(m.seat) << " " << x << "," << y;
                ASSERT_EQ(copy.At(x, y)._isVisited, c0.At(sx, sy)._isVisited);
            }
        EXPECT_EQ(copy.HorizontalCell(), c0.HorizontalCell());
        EXPECT_EQ(copy.VerticalCell(), c0.VerticalCell());
    }
    // The table of starts and finishes.
    struct Ends {
        Players seat;
        int sx, sy, fx, fy;
    };
    for (const Ends e : {Ends{Players::Blue, W - 3, 1, 1, H - 3}, {Players::Green, 1, 1, W - 3, H - 3},
                         {Players::Red, 1, H - 3, W - 3, 1}, {Players::Pink, W - 3, H - 3, 1, 1}}) {
        const Labyrinth& l = set[e.seat];
        EXPECT_EQ(std::pair(l.Start().X, l.Start().Y), std::pair(e.sx, e.sy)) << int(e.seat);
        EXPECT_EQ(std::pair(l.Finish().X, l.Finish().Y), std::pair(e.fx, e.fy)) << int(e.seat);
    }
}

// The cells each colour opens, on an uncarved grid (no random openings: both searches are -1)
// and on a carved one.
TEST(LabyrinthTest, EachColourOpensItsCellsAndSkipsAMissingRandomOpening) {
    struct Row {
        Players seat;
        std::vector<std::pair<int, int>> fixed;  // next to the finish and the fixed opening
        std::pair<int, int> (*random)(int a, int b);
    };
    // Finish (fx, fy) = (W - 3, H - 3) for every colour on the uncarved grid.
    const int fx = W - 3, fy = H - 3;
    const std::vector<Row> rows{
        {Players::Blue, {{fx, fy + 1}, {fx - 1, fy + 1}, {fx - 1, fy}, {W - 3, H - 2}}, [](int a, int) { return std::pair(a, H - 2); }},
        {Players::Green, {{fx + 1, fy}, {fx + 1, fy + 1}, {fx, fy + 1}, {W - 2, 1}}, [](int, int b) { return std::pair(W - 2, b); }},
        {Players::Red, {{fx + 1, fy}, {fx + 1, fy - 1}, {fx, fy - 1}, {1, 0}}, [](int a, int) { return std::pair(W - 2 - a, 0); }},
        {Players::Pink, {{fx - 1, fy}, {fx - 1, fy - 1}, {fx, fy - 1}, {0, H - 3}}, [](int, int b) { return std::pair(0, H - 2 - b); }},
    };
    for (const auto& row : rows) {
        Labyrinth plain(W, H, 1, 1, W - 3, H - 3);
        const Labyrinth before = plain;
        plain.ApplyPlayer(row.seat);
        std::set<std::pair<int, int>> changed;
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y)
                if (plain.At(x, y)._isCell != before.At(x, y)._isCell) changed.insert({x, y});
        std::set<std::pair<int, int>> want(row.fixed.begin(), row.fixed.end());
        for (auto cell : want) EXPECT_TRUE(plain.IsOpen(cell.first, cell.second)) << int(row.seat);
        for (auto cell : changed) EXPECT_TRUE(want.count(cell)) << int(row.seat) << " opened " << cell.first << "," << cell.second;
    }
    // Carved: the random opening of each colour is open too.
    const auto set = Labyrinth::BuildSeatCopies(W, H, SeedsFrom(3));
    const int a = set[Players::Blue].HorizontalCell(), b = set[Players::Blue].VerticalCell();
    ASSERT_NE(a, -1);
    ASSERT_NE(b, -1);
    for (const auto& row : rows) {
        const auto [x, y] = row.random(a, b);
        EXPECT_TRUE(set[row.seat].IsOpen(x, y)) << int(row.seat);
    }
}

// Both sides of every opening between quadrants are open, in its own copy and its neighbour's,
// so each opening joins two corridors. The horizontal search reads the row that lies beside
// those openings.
TEST(LabyrinthTest, EveryOpeningJoinsOpenCellsOnBothSides) {
    int horizontal = 0;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const auto set = Labyrinth::BuildSeatCopies(W, H, SeedsFrom(seed));
        const Labyrinth &blue = set[Players::Blue], &green = set[Players::Green], &red = set[Players::Red],
                        &pink = set[Players::Pink];
        // Each opening: the cell in its copy and the matching cell in the neighbour's.
        std::vector<std::pair<int, int>> across;  // columns of Blue's top and Red's bottom
        std::vector<int> down;                    // rows of Green's right and Pink's left
        across.push_back({W - 3, W - 3});
        down.push_back(1);
        if (const int a = blue.HorizontalCell(); a != -1) across.push_back({a, a}), ++horizontal;
        if (const int b = blue.VerticalCell(); b != -1) down.push_back(b);
        for (auto [a, unused] : across) {
            (void)unused;
            EXPECT_TRUE(blue.IsOpen(a, H - 3) && pink.IsOpen(a, 1)) << "Blue's top at " << a;
        }
        for (const int b : down) EXPECT_TRUE(green.IsOpen(W - 3, b) && blue.IsOpen(1, b)) << "Green's right at " << b;
        // Red's bottom and Pink's left mirror them.
        if (const int a = blue.HorizontalCell(); a != -1) {
            EXPECT_TRUE(red.IsOpen(W - 2 - a, 1) && green.IsOpen(W - 2 - a, H - 3)) << "Red's bottom";
        }
        EXPECT_TRUE(red.IsOpen(1, 1) && green.IsOpen(1, H - 3));
        if (const int b = blue.VerticalCell(); b != -1) {
            EXPECT_TRUE(pink.IsOpen(1, H - 2 - b) && red.IsOpen(W - 3, H - 2 - b)) << "Pink's left";
        }
        EXPECT_TRUE(pink.IsOpen(1, H - 3) && red.IsOpen(W - 3, H - 3));
    }
    EXPECT_GT(horizontal, 40);  // the search mostly finds an opening
}

TEST(LabyrinthTest, TheWalkStepsCellByCellAndEndsAtTheFinish) {
    int revisitedStart = 0;
    for (std::uint32_t seed : {1u, 4u, 8u, 15u, 16u, 23u, 42u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto set = Labyrinth::BuildSeatCopies(W, H, SeedsFrom(seed));
        for (Players p : AllPlayers) {
            Labyrinth& l = set[p];
            l.SolveMaze();
            const auto& walk = l.Full();
            ASSERT_GE(walk.size(), 2u);
            EXPECT_EQ(std::pair(walk.front().X, walk.front().Y), std::pair(l.Start().X, l.Start().Y));
            EXPECT_EQ(std::pair(walk.back().X, walk.back().Y), std::pair(l.Finish().X, l.Finish().Y));
            for (std::size_t i = 1; i < walk.size(); ++i) {
                const auto& a = walk[i - 1];
                const auto& b = walk[i];
                ASSERT_TRUE(l.IsOpen(b.X, b.Y));
                const int d = std::abs(a.X - b.X) + std::abs(a.Y - b.Y);
                // Adjacent, the same cell (a dead end left), or across one junction after a
                // backtrack: both next to one open cell.
                const bool acrossJunction =
                    d == 2 && ((a.X != b.X && a.Y != b.Y && (l.IsOpen(a.X, b.Y) || l.IsOpen(b.X, a.Y))) ||
                               l.IsOpen((a.X + b.X) / 2, (a.Y + b.Y) / 2));
                EXPECT_TRUE(d <= 1 || acrossJunction) << i << ": " << a.X << "," << a.Y << " -> " << b.X << "," << b.Y;
                // A dead end is listed twice in a row.
                const bool deadEnd = i + 1 < walk.size() && l.GetNeighbourCells(b.X, b.Y) == 1 && d == 1 &&
                                     !(b.X == l.Finish().X && b.Y == l.Finish().Y);
                if (deadEnd) {
                    EXPECT_TRUE(walk[i + 1].X == b.X && walk[i + 1].Y == b.Y) << "dead end " << b.X << "," << b.Y;
                }
            }
            // The solver never marks the start visited, so the walk may step back into it.
            for (std::size_t i = 1; i < walk.size(); ++i)
                revisitedStart += walk[i].X == l.Start().X && walk[i].Y == l.Start().Y;
            const auto& route = l.Solve();
            ASSERT_FALSE(route.empty());
            EXPECT_EQ(std::pair(route.front().X, route.front().Y), std::pair(l.Finish().X, l.Finish().Y));
        }
    }
    EXPECT_GT(revisitedStart, 0);
}

TEST(LabyrinthTest, AWalkFromTheFinishIsTheStartAlone) {
    Labyrinth l(W, H, 5, 5, 5, 5);
    l.SolveMaze();
    ASSERT_EQ(l.Full().size(), 1u);
    ASSERT_EQ(l.Solve().size(), 1u);
    EXPECT_EQ(std::pair(l.Full()[0].X, l.Full()[0].Y), std::pair(5, 5));
}

TEST(LabyrinthTest, OnlyEvenSizesOfAtLeastTwelveAreValid) {
    for (auto [w, h, valid] : {std::tuple{26, 20, true}, {12, 12, true}, {25, 20, false}, {26, 19, false},
                               {10, 20, false}, {26, 11, false}})
        EXPECT_EQ(Labyrinth::SizeIsValid(w, h), valid) << w << "x" << h;
}

// ---- wall pieces ----------------------------------------------------------------------------

Labyrinth::Set Plain() {
    Labyrinth::Set set;
    for (int i = 0; i < 4; ++i) set.copies.emplace_back(W, H, 1, 1, W - 3, H - 3);
    return set;
}

TEST(MazeWallTest, ThePieceFollowsTheClosedNeighbours) {
    enum : int { U = 1, D = 2, L = 4, R = 8 };
    // Closed sides -> piece, at a cell away from every border.
    const std::vector<std::pair<int, int>> table{
        {U | D, 0}, {L | R, 1}, {D | R, 2}, {D | L, 3}, {U | R, 4}, {U | L, 5}, {D | L | R, 6}, {U | D | L, 7},
        {U | L | R, 8}, {U | D | R, 9}, {U | D | L | R, 10}, {L, 11}, {U, 12}, {R, 13}, {D, 14}, {0, -1}};
    for (auto [closed, piece] : table) {
        auto set = Plain();
        Labyrinth& l = set[Players::Blue];
        const int x = 6, y = 6;
        l.SetOpen(x, y + 1, !(closed & U));
        l.SetOpen(x, y - 1, !(closed & D));
        l.SetOpen(x - 1, y, !(closed & L));
        l.SetOpen(x + 1, y, !(closed & R));
        EXPECT_EQ(Maze::GetCellType(set, x, y, Players::Blue), piece) << "closed " << closed;
    }
    // Near the borders the end pieces give way to straights, since the side beyond counts open.
    auto set = Plain();
    Labyrinth& l = set[Players::Blue];
    l.SetOpen(1, 7, true), l.SetOpen(1, 5, true), l.SetOpen(2, 6, false);  // right only at x = 1
    EXPECT_EQ(Maze::GetCellType(set, 1, 6, Players::Blue), 1);
    l.SetOpen(5, 1, true), l.SetOpen(7, 1, true), l.SetOpen(6, 2, false);  // up only at y = 1
    EXPECT_EQ(Maze::GetCellType(set, 6, 1, Players::Blue), 0);
}

// The lines shared with a neighbouring quadrant read the neighbour's copy across them.
TEST(MazeWallTest, TheSharedLinesReadTheNeighboursCopy) {
    struct Row {
        Players seat;
        int x, y;             // the wall cell
        Players other;        // whose copy lies across
        int ox, oy;           // the cell read there
        int closedAll, openedPiece;
    };
    // Every other neighbour of these cells is a wall of the plain grid.
    const std::vector<Row> rows{
        {Players::Blue, 6, H - 2, Players::Pink, 6, 1, 10, 6},       // up read from Pink
        {Players::Red, 6, 0, Players::Green, 6, H - 3, 10, 8},       // down read from Green
        {Players::Pink, 0, 6, Players::Red, W - 3, 6, 10, 9},        // left read from Red
        {Players::Green, W - 2, 6, Players::Blue, 1, 6, 10, 7},      // right read from Blue
    };
    for (const auto& row : rows) {
        auto set = Plain();
        EXPECT_EQ(Maze::GetCellType(set, row.x, row.y, row.seat), row.closedAll) << int(row.seat);
        set[row.other].SetOpen(row.ox, row.oy, true);
        EXPECT_EQ(Maze::GetCellType(set, row.x, row.y, row.seat), row.openedPiece) << int(row.seat);
    }
}

TEST(MazeWallTest, EachSharedLineIsBuiltByOneQuadrant) {
    const engine::Vec2i size{W, H};
    struct Row {
        Players seat;
        int x, y;
        bool skipped;
    };
    for (const Row r : {Row{Players::Blue, 0, 5, true}, {Players::Blue, 1, H - 3, true}, {Players::Blue, 1, H - 2, true},
                        {Players::Blue, 1, H - 4, false}, {Players::Blue, 2, 0, false},
                        {Players::Green, 5, H - 2, true}, {Players::Green, W - 3, H - 3, true}, {Players::Green, W - 2, H - 3, true},
                        {Players::Green, W - 4, H - 3, false},
                        {Players::Red, W - 2, 5, true}, {Players::Red, W - 3, 0, true}, {Players::Red, W - 3, 1, true},
                        {Players::Red, W - 3, 2, false},
                        {Players::Pink, 5, 0, true}, {Players::Pink, 0, 1, true}, {Players::Pink, 1, 1, true},
                        {Players::Pink, 2, 1, false}, {Players::Pink, 0, 2, false}})
        EXPECT_EQ(Maze::BuiltByNeighbour(r.seat, r.x, r.y, size), r.skipped) << int(r.seat) << " " << r.x << "," << r.y;
}

// The quadrants' places: each seat's start in its outer corner, the four finishes round the centre.
TEST(MazeWallTest, TheQuadrantsMeetAtTheCentre) {
    const auto set = Labyrinth::BuildSeatCopies(W, H, SeedsFrom(2));
    const engine::Vec2i size{W, H};
    struct Row {
        Players seat;
        float sx, sy;
    };
    for (const Row r : {Row{Players::Blue, 34.5f, -25.5f}, {Players::Green, -34.5f, -25.5f},
                        {Players::Red, -34.5f, 25.5f}, {Players::Pink, 34.5f, 25.5f}}) {
        const auto root = Maze::RootPoint(r.seat, 1.5f, size);
        const Labyrinth& l = set[r.seat];
        EXPECT_FLOAT_EQ(root.x + 1.5f * float(l.Start().X), r.sx) << int(r.seat);
        EXPECT_FLOAT_EQ(root.y + 1.5f * float(l.Start().Y), r.sy) << int(r.seat);
        EXPECT_FLOAT_EQ(std::abs(root.x + 1.5f * float(l.Finish().X)), 1.5f) << int(r.seat);
        EXPECT_FLOAT_EQ(std::abs(root.y + 1.5f * float(l.Finish().Y)), 1.5f) << int(r.seat);
    }
    EXPECT_FLOAT_EQ(Maze::RootPoint(Players::Blue, 1.5f, size).y, -27.f);
}

} // namespace
} // namespace steering
