// Pipes: the quarter-turn table, water on small boards written as strings, and the generated
// networks with their mirrors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "games/table/pipes/Map.h"
#include "games/table/pipes/PipesRules.h"
#include "tests/table_games/Seeds.h"

namespace P = Quorrel::Frolix::Games::Pipes;
using engine::Vec2i;
using P::FlowDir;
using P::Map;
using P::PipeKind;

namespace {

using Rows = std::vector<std::string>;

// ---- the quarter-turn table -------------------------------------------------------------

struct TurnCase {
    PipeKind kind;
    // Degrees, not quarters: QuarterOf turns it into a quarter index first, so a row can hold a
    // negative angle, more than one turn or a value just off a right angle.
    float angle;
    // The expected openings, in the argument order of FlowDir::Of. Each row sets exactly two of
    // them, since water goes in at one end of a piece and out at the other.
    bool left, right, up, down;
};

class PipesTurnTable : public ::testing::TestWithParam<TurnCase> {};

TEST_P(PipesTurnTable, OpeningsFollowTheBodyAngle) {
    const TurnCase& c = GetParam();
    const FlowDir f = P::Openings(c.kind, P::QuarterOf(c.angle));
    EXPECT_EQ(f, FlowDir::Of(c.left, c.right, c.up, c.down)) << "angle " << c.angle;
    // Once f has matched its row, this also checks the row itself: one typed with one or three
    // openings fails here.
    EXPECT_EQ(int(f.Left()) + int(f.Right()) + int(f.Up()) + int(f.Down()), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Quarters, PipesTurnTable,
    ::testing::Values(TurnCase{PipeKind::Straight, 0, true, true, false, false},
                      TurnCase{PipeKind::Straight, 90, false, false, true, true},
                      TurnCase{PipeKind::Straight, 180, true, true, false, false},
                      TurnCase{PipeKind::Straight, 270, false, false, true, true},
                      TurnCase{PipeKind::Curved, 0, false, true, false, true},
                      TurnCase{PipeKind::Curved, 90, false, true, true, false},
                      TurnCase{PipeKind::Curved, 180, true, false, true, false},
                      TurnCase{PipeKind::Curved, 270, true, false, false, true},
                      // Angles outside [0, 360) and a body a hair short of its quarter.
                      TurnCase{PipeKind::Curved, -90, true, false, false, true},
                      TurnCase{PipeKind::Curved, 450, false, true, true, false},
                      TurnCase{PipeKind::Curved, 359.6f, false, true, false, true},
                      TurnCase{PipeKind::Curved, 89.6f, false, true, true, false},
                      TurnCase{PipeKind::Curved, 89.4f, false, true, false, true},
                      TurnCase{PipeKind::Curved, 720, false, true, false, true}));

// ---- water on hand-made boards ----------------------------------------------------------

// '-' and '|' straight pieces; curves by the corner they draw: 'r' right+down, 'L' right+up,
// 'J' left+up, '7' left+down; '.' no piece.
std::optional<FlowDir> Piece(char ch) {
    // The second argument here is a quarter index from 0 to 3, not an angle. The curves r, L, J, 7
    // are quarters 0 to 3 in that order, as in the table above. Any character not listed counts as
    // no piece.
    switch (ch) {
    case '-': return P::Openings(PipeKind::Straight, 0);
    case '|': return P::Openings(PipeKind::Straight, 1);
    case 'r': return P::Openings(PipeKind::Curved, 0);
    case 'L': return P::Openings(PipeKind::Curved, 1);
    case 'J': return P::Openings(PipeKind::Curved, 2);
    case '7': return P::Openings(PipeKind::Curved, 3);
    default: return std::nullopt;
    }
}

Rows WaterRows(const P::WaterTrace& t, Vec2i size) {
    // The trace is indexed column first and the strings row first, so the indices swap here. That
    // lets the expected water be written in the same layout as the board.
    Rows out(std::size_t(size.y), std::string(std::size_t(size.x), '.'));
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y)
            if (t.water[std::size_t(x)][std::size_t(y)]) out[std::size_t(y)][std::size_t(x)] = '#';
    return out;
}

struct WaterCase {
    // Becomes part of the test's name through the lambda at the end of the suite, so it must be
    // unique and hold only letters, digits or underscores.
    const char* name;
    Rows board;
    // Rows counted from 0 at the top. The water enters at row start on the left side and leaves at
    // row end on the right; reverse swaps the two sides.
    int start, end;
    bool reverse;
    Rows water;
    // Kept apart from the water because wet cells alone do not prove an exit:
    // TheSourceSideIsNoExit wets the whole board and is still incomplete.
    bool complete;
};

class PipesWater : public ::testing::TestWithParam<WaterCase> {};

TEST_P(PipesWater, RunsOnlyThroughFacingOpenings) {
    const WaterCase& c = GetParam();
    // The width comes from the first string, so a board needs at least one row and all its rows
    // must be equally long.
    const Vec2i size{int(c.board[0].size()), int(c.board.size())};
    const Map map(size, c.start, c.end, c.reverse);
    const auto trace = map.Trace([&](Vec2i p) {
        return Piece(c.board[std::size_t(p.y)][std::size_t(p.x)]).value_or(FlowDir{});
    });
    EXPECT_EQ(WaterRows(trace, size), c.water);
    EXPECT_EQ(trace.complete, c.complete);
}

// Traced for TurnsDownAndOutAtTheExitRow: water enters the '-' at the top left, runs right into
// '7', which opens left and down, then drops into 'L', which opens up and right. That is row 1,
// the exit row, so the trace is complete. The lower '-' stays dry because 'L' has no left opening,
// hence ".#".
INSTANTIATE_TEST_SUITE_P(
    Boards, PipesWater,
    ::testing::Values(
        WaterCase{"StraightRowReachesTheExit", {"---"}, 0, 0, false, {"###"}, true},
        WaterCase{"EntryTurnedAwayFromTheSourceStaysDry", {"|--"}, 0, 0, false, {"..."}, false},
        WaterCase{"StopsWhereTheNextPieceDoesNotOpenBack", {"-|-"}, 0, 0, false, {"#.."}, false},
        WaterCase{"TurnsDownAndOutAtTheExitRow", {"-7", "-L"}, 0, 1, false, {"##", ".#"}, true},
        WaterCase{"AnOpeningToTheBottomEdgeLetsNothingOut", {"-7", "-|"}, 0, 1, false, {"##", ".#"}, false},
        WaterCase{"TheRightEdgeOffTheExitRowIsNoExit", {"--", "--"}, 0, 1, false, {"##", ".."}, false},
        WaterCase{"TheSourceSideIsNoExit", {"-7", "-J"}, 0, 0, false, {"##", "##"}, false},
        WaterCase{"ReversedEntersFromTheRight", {"r-", "J."}, 0, 1, true, {"##", "#."}, true},
        WaterCase{"ReversedEntryMustOpenRight", {"r7", "J."}, 0, 1, true, {"..", ".."}, false},
        WaterCase{"AMissingPieceStopsTheWater", {"-.-"}, 0, 0, false, {"#.."}, false},
        WaterCase{"BottomRowSource", {"--", "-J"}, 1, 0, false, {"..", "##"}, false},
        WaterCase{"BottomRowSourceUpToTheTopExit", {"-r", "-J"}, 1, 0, false, {".#", "##"}, true},
        WaterCase{"WindsBackLeftAndOut", {"-7", "rJ", "L-"}, 0, 2, false, {"##", "##", "##"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- generated networks -----------------------------------------------------------------

bool Adjacent(Vec2i a, Vec2i b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1; }

// The openings a path piece needs to carry water from prev to next.
FlowDir Needed(Vec2i at, Vec2i prev, Vec2i next) {
    // Row numbers grow downwards, so a neighbour with a smaller y needs the up opening. For a
    // piece at (2,1) with prev (1,1) and next (2,2), l and d are set, which is the '7' curve.
    bool l = false, r = false, u = false, d = false;
    for (Vec2i n : {prev, next}) {
        l |= n.x < at.x;
        r |= n.x > at.x;
        u |= n.y < at.y;
        d |= n.y > at.y;
    }
    return FlowDir::Of(l, r, u, d);
}

struct Ends {
    Vec2i source, exit;  // matrix cells
};

Ends EndsOf(const Map& m) {
    const Vec2i s = m.Size();
    // Start and End count inner rows from 0, while the matrix has a border ring around the board,
    // hence the + 1. On an unreversed 8 by 8 map with Start 0 and End 7, the source is (0,1) and
    // the exit (9,8).
    const int sourceX = m.Reversed() ? s.x + 1 : 0, exitX = m.Reversed() ? 0 : s.x + 1;
    return {{sourceX, m.Start() + 1}, {exitX, m.End() + 1}};
}

// Turns every path piece the way the path runs (the others stay at quarter 0) and traces.
P::WaterTrace SolvedTrace(const Map& m) {
    const Ends e = EndsOf(m);
    const Vec2i s = m.Size();
    // Has no border ring: matrix cell (x + 1, y + 1) is grid cell (x, y), the coordinates in which
    // Trace asks for pieces.
    std::vector<std::vector<FlowDir>> grid(std::size_t(s.x), std::vector<FlowDir>(std::size_t(s.y)));
    for (int x = 0; x < s.x; ++x)
        for (int y = 0; y < s.y; ++y) {
            const int code = m.mapMatrix[std::size_t(x + 1)][std::size_t(y + 1)];
            grid[std::size_t(x)][std::size_t(y)] = P::Openings(code == P::Curved ? PipeKind::Curved : PipeKind::Straight, 0);
        }
    const auto& path = m.pathList;  // from next to the exit to next to the source
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The list runs from exit to source, so the next cell downstream has the lower index. The
        // two ends take the border cells instead; on a one-cell path both conditions hold at once.
        const Vec2i next = i == 0 ? e.exit : path[i - 1];
        const Vec2i prev = i + 1 == path.size() ? e.source : path[i + 1];
        const FlowDir want = Needed(path[i], prev, next);
        const int code = m.mapMatrix[std::size_t(path[i].x)][std::size_t(path[i].y)];
        const PipeKind kind = code == P::Curved ? PipeKind::Curved : PipeKind::Straight;
        bool found = false;
        // The first match is enough: a straight piece has the same openings at quarters 0 and 2,
        // so either will do.
        for (int q = 0; q < 4 && !found; ++q)
            if (P::Openings(kind, q) == want) {
                grid[std::size_t(path[i].x - 1)][std::size_t(path[i].y - 1)] = want;
                found = true;
            }
        // EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function
        // that returns a value. On failure the piece keeps quarter 0 and the trace still runs.
        EXPECT_TRUE(found) << "path piece (" << path[i].x << "," << path[i].y << ") of code " << code
                           << " cannot carry the path";
    }
    return m.Trace([&](Vec2i p) { return grid[std::size_t(p.x)][std::size_t(p.y)]; });
}

struct Counts {
    int straight = 0, curved = 0;
    bool operator==(const Counts&) const = default;
};

Counts CountPieces(const Map& m) {
    Counts c;
    // Starts at 1 and ends at the size to skip the border ring, whose codes would otherwise be
    // counted as straight.
    for (int x = 1; x <= m.Size().x; ++x)
        for (int y = 1; y <= m.Size().y; ++y) {
            const int code = m.mapMatrix[std::size_t(x)][std::size_t(y)];
            (code == P::Curved ? c.curved : c.straight) += 1;
        }
    return c;
}

struct GenCase {
    Vec2i size;
    std::uint32_t seed;
};

class PipesGeneration : public ::testing::TestWithParam<GenCase> {};

TEST_P(PipesGeneration, EveryColourGetsASolvableMirrorOfOneNetwork) {
    const auto [size, seed] = GetParam();
    const auto maps = Map::Generate(size, seed);
    const Map& blue = maps[0];
    // Source and exit for each map index, in matrix cells. Map 1 swaps the sides of map 0, map 3
    // swaps top and bottom, and map 2 does both.
    const Vec2i expectedEnds[4][2] = {
        {{0, 1}, {size.x + 1, size.y}}, {{size.x + 1, 1}, {0, size.y}},
        {{size.x + 1, size.y}, {0, 1}}, {{0, size.y}, {size.x + 1, 1}}};
    for (std::size_t colour = 0; colour < 4; ++colour) {
        SCOPED_TRACE("colour " + std::to_string(colour));
        const Map& m = maps[colour];
        EXPECT_EQ(int(m.player), int(colour));
        ASSERT_EQ(m.mapMatrix.size(), std::size_t(size.x + 2));
        const Ends e = EndsOf(m);
        EXPECT_EQ(e.source, expectedEnds[colour][0]);
        EXPECT_EQ(e.exit, expectedEnds[colour][1]);
        for (int x = 0; x < size.x + 2; ++x) {
            ASSERT_EQ(m.mapMatrix[std::size_t(x)].size(), std::size_t(size.y + 2));
            for (int y = 0; y < size.y + 2; ++y) {
                const int code = m.mapMatrix[std::size_t(x)][std::size_t(y)];
                const bool border = x == 0 || y == 0 || x == size.x + 1 || y == size.y + 1;
                const Vec2i c{x, y};
                // Source and exit lie on the border ring themselves, so they must be tested before
                // border. -1 marks an inner cell, where either kind of piece is allowed.
                const int want = c == e.source ? P::Source : c == e.exit ? P::Exit : border ? P::Border : -1;
                if (want >= 0) {
                    EXPECT_EQ(code, want) << x << "," << y;
                } else {
                    EXPECT_TRUE(code == P::Straight || code == P::Curved) << x << "," << y << " holds " << code;
                }
            }
        }
        // The path: inner cells only, each a neighbour of the next, none twice, from the exit's
        // neighbour to the source's.
        const auto& path = m.pathList;
        ASSERT_FALSE(path.empty());
        // Fatal, since the mirror check below indexes blue's path with this path's positions.
        ASSERT_EQ(path.size(), blue.pathList.size());
        EXPECT_TRUE(Adjacent(path.front(), e.exit));
        EXPECT_TRUE(Adjacent(path.back(), e.source));
        std::set<std::pair<int, int>> seen;
        for (std::size_t i = 0; i < path.size(); ++i) {
            EXPECT_TRUE(path[i].x >= 1 && path[i].x <= size.x && path[i].y >= 1 && path[i].y <= size.y);
            EXPECT_TRUE(seen.insert({path[i].x, path[i].y}).second) << "a cell twice";
            if (i > 0) {
                EXPECT_TRUE(Adjacent(path[i - 1], path[i]));
            }
        }
        // Mirrored: the same pieces and the same path, cell for cell.
        const bool h = colour == 1 || colour == 2, v = colour == 2 || colour == 3;
        for (std::size_t i = 0; i < path.size(); ++i) {
            const Vec2i b = blue.pathList[i];
            // Mirroring within 1 to size: in a width of 8, column 1 becomes 8 and column 3 becomes
            // 6.
            EXPECT_EQ(path[i], (Vec2i{h ? size.x + 1 - b.x : b.x, v ? size.y + 1 - b.y : b.y}));
        }
        EXPECT_EQ(CountPieces(m), CountPieces(blue));
        // Turning the path pieces along the path leads the water to the exit.
        const auto trace = SolvedTrace(m);
        EXPECT_TRUE(trace.complete);
        for (const Vec2i& c : path) EXPECT_TRUE(trace.water[std::size_t(c.x - 1)][std::size_t(c.y - 1)]);
    }
}

// Besides the full-size boards there are narrow ones: on 1 by 1 the single cell touches both
// source and exit, and on 1 by 4 the path has only one column.
INSTANTIATE_TEST_SUITE_P(Seeds, PipesGeneration,
                         ::testing::Values(GenCase{{8, 8}, SpreadSeed(1)}, GenCase{{8, 8}, SpreadSeed(2)},
                                           GenCase{{8, 8}, 1u}, GenCase{{8, 8}, 0u}, GenCase{{5, 3}, SpreadSeed(3)},
                                           GenCase{{3, 7}, SpreadSeed(4)}, GenCase{{1, 1}, 5u},
                                           GenCase{{1, 4}, SpreadSeed(6)}, GenCase{{12, 9}, SpreadSeed(7)}));

TEST(PipesGenerationRules, OneRowBoardRunsStraightAlongTheRow) {
    for (std::uint32_t seed : {1u, SpreadSeed(2), SpreadSeed(3)}) {
        const auto maps = Map::Generate({6, 1}, seed);
        ASSERT_EQ(maps[0].pathList.size(), 6u);
        for (const Vec2i& c : maps[0].pathList) EXPECT_EQ(maps[0].mapMatrix[std::size_t(c.x)][std::size_t(c.y)], P::Straight);
    }
}

TEST(PipesGenerationRules, TheSameSeedMakesTheSameNetworkAndOthersDiffer) {
    const auto a = Map::Generate({8, 8}, SpreadSeed(11));
    const auto b = Map::Generate({8, 8}, SpreadSeed(11));
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(a[i].mapMatrix, b[i].mapMatrix);
        EXPECT_EQ(a[i].pathList, b[i].pathList);
    }
    int different = 0;
    // The comparison binds before the +=, so each seed from 12 to 15 adds one if its matrix
    // differs from a's. The check below accepts one chance match among the four.
    for (std::uint32_t s = 12; s < 16; ++s) different += Map::Generate({8, 8}, SpreadSeed(s))[0].mapMatrix != a[0].mapMatrix;
    EXPECT_GE(different, 3);
}

// A zero state would stay zero: every pick the first direction and every filled cell straight.
TEST(PipesGenerationRules, ASeedOfZeroStillGivesARandomNetwork) {
    const auto maps = Map::Generate({8, 8}, 0);
    const Map& m = maps[0];
    std::set<std::pair<int, int>> onPath;
    for (const Vec2i& c : m.pathList) onPath.insert({c.x, c.y});
    // Counts only cells off the path, because the path's shape decides the kinds of its own pieces
    // and would hide a fill that is all straight.
    Counts fill;
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            if (!onPath.count({x, y})) (m.mapMatrix[std::size_t(x)][std::size_t(y)] == P::Curved ? fill.curved : fill.straight) += 1;
    ASSERT_GT(fill.curved + fill.straight, 4);
    EXPECT_GT(fill.curved, 0);
    EXPECT_GT(fill.straight, 0);
    // Stuck at zero, the walk would first go down the whole left column.
    bool leftColumnFirst = m.pathList.size() >= 8;
    // The path ends next to the source, so reading it from the back follows the walk from its
    // start: y = 1 is the last entry. A path under 8 cells skips the loop, which also keeps the
    // index from going below zero.
    for (int y = 1; leftColumnFirst && y <= 8; ++y)
        leftColumnFirst = m.pathList[m.pathList.size() - std::size_t(y)] == (Vec2i{1, y});
    EXPECT_FALSE(leftColumnFirst);
}

} // namespace
