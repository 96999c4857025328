// The labyrinth's wall generator on its own: the candidate cells, the wall groups it counts, the
// shape rule, and whole labyrinths over many seeds.
#include <deque>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "games/arena/bombers/Labyrinth.h"

namespace arena {
namespace {

using Quorrel::Frolix::Games::Bomber::Cell;
namespace Labyrinth = Quorrel::Frolix::Games::Bomber::Labyrinth;

bool Less(Cell a, Cell b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }
using CellSet = std::set<Cell, decltype(&Less)>;

// Rows of text, the top row first: '#' occupied.
CellSet Grid(const std::vector<std::string>& rows) {
    CellSet cells(&Less);
    const int h = int(rows.size());
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < int(rows[std::size_t(r)].size()); ++x)
            if (rows[std::size_t(r)][std::size_t(x)] == '#') cells.insert({x, h - 1 - r});
    return cells;
}

// The 13 x 11 field's pillars.
CellSet Pillars() {
    CellSet cells(&Less);
    for (int x = 1; x < 13; x += 2)
        for (int y = 1; y < 11; y += 2) cells.insert({x, y});
    return cells;
}

TEST(BombersLabyrinth, CandidatesAreTheCellsBetweenPillarsInsideTheBorder) {
    const auto cells = Labyrinth::Candidates(13, 11);
    ASSERT_FALSE(cells.empty());
    for (const Cell c : cells) {
        EXPECT_TRUE(c.x >= 1 && c.x <= 11 && c.y >= 1 && c.y <= 9) << c.x << "," << c.y;
        EXPECT_NE(c.x % 2, c.y % 2) << c.x << "," << c.y;
    }
    // x outer, y inner: (1, 2), (1, 4) ... then (2, 1).
    EXPECT_EQ(cells[0], (Cell{1, 2}));
    EXPECT_EQ(cells[1], (Cell{1, 4}));
    EXPECT_EQ(cells[4], (Cell{2, 1}));
    EXPECT_EQ(cells.size(), std::size_t(11 * 9 / 2));
}

TEST(BombersLabyrinth, ChainsAndTheShapeRule) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;  // 7 x 5
        Cell candidate;
        int count;
        bool trueForm;
    };
    const std::vector<Case> cases = {
        // Between two lone pillars of one row: three walls in the row, one per column.
        {"between two lone pillars", {".......", ".......", ".......", ".#.#...", "......."}, {2, 1}, 3, true},
        {"a fourth wall in a row", {".......", ".......", ".......", ".###...", "......."}, {4, 1}, 4, false},
        {"a row of exactly two", {".......", ".......", ".......", ".#.....", "......."}, {2, 1}, 2, false},
        {"alone", {".......", ".......", ".......", ".......", "......."}, {2, 1}, 1, true},
        // An L of three: the row holds two, the column two.
        {"an L", {".......", ".......", ".#.....", ".#.....", "......."}, {2, 1}, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CellSet occupied = Grid(c.rows);
        std::vector<Cell> chain;
        const int count = Labyrinth::CountChainBlocks(7, 5, [&](Cell x) { return occupied.count(x) > 0; }, c.candidate, chain);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(chain.front(), c.candidate);
        EXPECT_EQ(Labyrinth::IsTrueForm(chain), c.trueForm);
    }
}

TEST(BombersLabyrinth, ACellReachedFromTwoCellsIsListedTwiceAndTheShapeRuleCountsBoth) {
    // Walls (1, 2), (2, 2) and (1, 1) round the candidate (2, 1): its neighbours (1, 1) and
    // (2, 2) both reach (1, 2) before (1, 2)'s own turn, whatever the shuffles.
    const CellSet occupied = Grid({".......", ".......", ".##....", ".#.....", "......."});
    std::vector<Cell> chain;
    const int count = Labyrinth::CountChainBlocks(7, 5, [&](Cell x) { return occupied.count(x) > 0; }, {2, 1}, chain);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(chain.size(), 5u);
    // Three different cells of one row plus a repeat of one of them: four entries, not three.
    EXPECT_TRUE(Labyrinth::IsTrueForm({{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_FALSE(Labyrinth::IsTrueForm({{1, 1}, {2, 1}, {3, 1}, {3, 1}}));
}

// A whole labyrinth of the 13 x 11 field on one seed: its added walls.
std::vector<Cell> Labyrinth13x11(std::uint32_t seed, CellSet& walls) {
    engine::Random::Seed(seed);
    walls = Pillars();
    return Labyrinth::Generate(13, 11, 0.5f, 9, [&](Cell c) { return walls.count(c) > 0; },
                               [] { return engine::Random::Value(); }, [&](Cell c) { walls.insert(c); });
}

// The free cells reached from a cell.
CellSet Reached(const CellSet& walls, Cell from) {
    CellSet seen(&Less);
    std::deque<Cell> queue{from};
    seen.insert(from);
    while (!queue.empty()) {
        const Cell c = queue.front();
        queue.pop_front();
        for (const Cell d : {Cell{-1, 0}, Cell{0, 1}, Cell{1, 0}, Cell{0, -1}}) {
            const Cell n{c.x + d.x, c.y + d.y};
            if (n.x < 0 || n.y < 0 || n.x >= 13 || n.y >= 11 || walls.count(n) || seen.count(n)) continue;
            seen.insert(n);
            queue.push_back(n);
        }
    }
    return seen;
}

TEST(BombersLabyrinth, OverManySeedsGroupsStayInShapeAndEveryFreeCellIsReachedFromEachCorner) {
    int added = 0;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CellSet walls(&Less);
        const auto extra = Labyrinth13x11(seed, walls);
        added += int(extra.size());
        const int free = 13 * 11 - int(walls.size());
        for (const Cell corner : {Cell{0, 0}, Cell{12, 0}, Cell{0, 10}, Cell{12, 10}}) {
            ASSERT_FALSE(walls.count(corner));
            EXPECT_EQ(int(Reached(walls, corner).size()), free);
        }
        for (const Cell c : extra) {
            std::vector<Cell> chain;
            CellSet others = walls;
            others.erase(c);
            EXPECT_LE(Labyrinth::CountChainBlocks(13, 11, [&](Cell x) { return others.count(x) > 0; }, c, chain), 8);
        }
    }
    EXPECT_GT(added, 200);  // the generator does add walls
}

TEST(BombersLabyrinth, OneSeedGivesTheSameLabyrinthTwice) {
    for (std::uint32_t seed : {3u, 77u}) {
        CellSet a(&Less), b(&Less);
        const auto first = Labyrinth13x11(seed, a);
        const auto second = Labyrinth13x11(seed, b);
        EXPECT_EQ(first, second);
        EXPECT_FALSE(first.empty());
    }
    CellSet a(&Less), b(&Less);
    EXPECT_NE(Labyrinth13x11(3, a), Labyrinth13x11(4, b));
}

} // namespace
} // namespace arena
