// The Bombers bot's two searches on small grids written as strings, called directly.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/XorShift32.h"
#include "games/arena/bombers/BomberAI.h"

namespace arena {
namespace {

using namespace Quorrel::Frolix::Games::Bomber;
using Quorrel::Frolix::General::Enums::Difficult;
using Type = BomberAI::TargetType;

// Rows are written with y = 0 first. '.' free, '*' free but in a blast, '+' a pickup, '#' a
// wall, 'B' a brick, 'o' a bomb, 'S' the bot's cell (free), 'r' / 'i' a rival (frozen: 'i') on
// a free cell, 'R' a rival in a blast.
struct Field {
    int width = 0, height = 0;
    Cell start{};
    std::vector<GridItem> grid;
    std::vector<DestroyItem> destroy;
    std::vector<BomberAI::NativePlayer> rivals;
    Type type = Type::None;
    Cell point{};
    std::vector<Cell> path;
    bool safe = false;

    explicit Field(const std::vector<std::string>& rows) {
        height = int(rows.size());
        width = int(rows[0].size());
        grid.resize(std::size_t(width * height));
        destroy.resize(std::size_t(width * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const char c = rows[std::size_t(y)][std::size_t(x)];
                GridItem& g = grid[std::size_t(x + y * width)];
                DestroyItem& d = destroy[std::size_t(x + y * width)];
                g.walkable = c != '#' && c != 'B' && c != 'o';
                g.dangerous = c == '*' || c == 'o' || c == 'R';
                g.bonus = c == '+';
                d.nullable = g.walkable;
                d.destroyable = c == 'B' || c == 'o';
                d.bomb = c == 'o';
                if (c == 'S') start = {x, y};
                if (c == 'r' || c == 'i' || c == 'R') rivals.push_back({{x, y}, c == 'i'});
            }
    }
    BomberAI::FindTargetJob Find(Difficult difficult = Difficult::Hard, std::uint32_t seed = 1) {
        return {width, height, start, difficult, seed, &grid, &destroy, &rivals, &type, &point, &path};
    }
    bool Safe(int reach) {
        BomberAI::CheckSafeZone check{width, height, start, reach, &grid, &rivals, &safe};
        check.Execute();
        return safe;
    }
};

std::vector<Cell> Points(const std::vector<BomberAI::NativeTarget>& targets) {
    std::vector<Cell> out;
    for (const auto& t : targets) out.push_back(t.point);
    return out;
}

// A seed whose first draw gives this roll.
std::uint32_t SeedForRoll(int roll) {
    for (std::uint32_t s = 1;; ++s) {
        int r = 0, i = 0;
        BomberAI::FindTargetJob::Draws(s, 1, r, i);
        if (r == roll) return s;
    }
}

TEST(BomberAISearch, TheFloodFillKeepsToSafeCellsFromSafetyAndLeavesDangerAtTheFirstSafeCell) {
    {
        // From a safe cell: the blast line cuts the corridor; nothing past it is found.
        Field f({"S.*..",
                 "#####"});
        EXPECT_EQ(Points(f.Find().FindTargets()), (std::vector<Cell>{{0, 0}, {1, 0}}));
    }
    {
        // From danger: through the blast until the first safe cell, then only safe cells.
        Field f({"..*S*.*.",
                 "########"});
        const auto found = Points(f.Find().FindTargets());
        for (const Cell c : found) EXPECT_FALSE(f.grid[std::size_t(c.x)].dangerous) << c.x;
        EXPECT_FALSE(found.empty());
        EXPECT_EQ(found.size(), 1u);  // one safe cell entered; the fill then keeps to safe ones
    }
    {
        // Boxed in on a cell that is not walkable (its own bomb): only the start is a candidate.
        Field f({"#B#",
                 "BSB",
                 "#B#"});
        f.grid[4].walkable = false;
        const auto found = f.Find().FindTargets();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].type, Type::Safe);  // four bricks round it give Safe
    }
}

TEST(BomberAISearch, TypingOrderingAndTheLeftRivalDecide) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Type type;  // of the start cell
    };
    const std::vector<Case> cases = {
        {"one brick", {"SB", ".."}, Type::DestroyOne},
        {"two bricks", {"SB", "B."}, Type::DestroyTwo},
        {"three bricks", {"#B#", "BSB", "#.#"}, Type::DestroyThree},
        {"a bomb is no brick", {"So", ".."}, Type::Safe},
        {"a pickup first", {"+B", ".."}, Type::Bonus},
        {"left rival frozen", {"iSr"}, Type::IcedPlayer},
        {"left rival free", {"rSi"}, Type::Player},
    };
    for (const auto& c : cases) {
        Field f(c.rows);
        if (c.type == Type::Bonus) f.start = {0, 0};
        auto job = f.Find();
        EXPECT_EQ(job.GetType(job.Index(f.start), f.start), c.type) << c.name;
    }
    // Higher types first, nearer first within a type, equal ones in fill order.
    Field f({"B.S.B"});
    auto job = f.Find();
    std::vector<BomberAI::NativeTarget> t = {{Type::Safe, {2, 0}}, {Type::DestroyOne, {3, 0}},
                                             {Type::DestroyOne, {1, 0}}, {Type::Bonus, {0, 0}},
                                             {Type::DestroyOne, {4, 0}}};
    job.SortTargets(t);
    EXPECT_EQ(Points(t), (std::vector<Cell>{{0, 0}, {3, 0}, {1, 0}, {4, 0}, {2, 0}}));
}

TEST(BomberAISearch, TheSeedGivesRollAndIndexAndTheDifficultyTablePicks) {
    const std::uint32_t seed = 12345;
    const std::uint32_t s1 = engine::XorShift32::Step(seed), s2 = engine::XorShift32::Step(s1);
    int roll = 0, index = 0;
    BomberAI::FindTargetJob::Draws(seed, 7, roll, index);
    EXPECT_EQ(roll, int((std::uint64_t(s1) * 100) >> 32));
    EXPECT_EQ(index, int((std::uint64_t(s2) * 7) >> 32));
    struct Row {
        Difficult d;
        int roll;
        bool best, danger;
    };
    for (const Row r : {Row{Difficult::Easy, 30, true, false}, Row{Difficult::Easy, 31, false, true},
                        Row{Difficult::Medium, 60, true, false}, Row{Difficult::Medium, 61, false, true},
                        Row{Difficult::Hard, 90, true, false}, Row{Difficult::Hard, 91, false, false},
                        Row{Difficult::Hard, 95, false, false}, Row{Difficult::Hard, 96, false, true},
                        Row{Difficult(7), 99, true, false}}) {
        EXPECT_EQ(BomberAI::FindTargetJob::TakesBest(r.d, r.roll), r.best) << int(r.d) << " " << r.roll;
        EXPECT_EQ(BomberAI::FindTargetJob::IgnoresDanger(r.d, r.roll), r.danger) << int(r.d) << " " << r.roll;
    }
}

TEST(BomberAISearch, APathHoldsItsStartTiesGoToTheEarliestAndAKeptPathMustStaySafe) {
    Field f({"S..",
             ".#.",
             "..+"});
    auto job = f.Find(Difficult::Hard, SeedForRoll(0));
    job.Execute();
    EXPECT_EQ(f.type, Type::Bonus);
    EXPECT_EQ(f.point, (Cell{2, 2}));
    // Two shortest ways round the pillar: left first in the step order, then up.
    ASSERT_EQ(f.path.size(), 5u);
    EXPECT_EQ(f.path.front(), f.start);
    EXPECT_EQ(f.path.back(), (Cell{2, 2}));
    EXPECT_TRUE(job.IsSafePath(f.path));
    const auto kept = f.path;
    // A second run keeps the target while its path is safe...
    job.Execute();
    EXPECT_EQ(f.path, kept);
    // ... and searches again once a blast crosses it or a rival stands on it.
    EXPECT_FALSE(job.IsSafePath({}));
    f.grid[std::size_t(job.Index(kept[2]))].dangerous = true;
    EXPECT_FALSE(job.IsSafePath(kept));
    f.grid[std::size_t(job.Index(kept[2]))].dangerous = false;
    f.rivals.push_back({kept[1], false});
    EXPECT_FALSE(job.IsSafePath(kept));
}

TEST(BomberAISearch, NoSafeCellGivesAnEmptyPathAndNoPathGivesNone) {
    Field f({"*S*",
             "###"});
    f.grid[1].dangerous = true;
    f.type = Type::Safe;
    f.point = {2, 0};
    f.path = {{1, 0}, {1, 1}};  // not walkable: not kept
    f.Find().Execute();
    EXPECT_TRUE(f.path.empty());
    EXPECT_EQ(f.type, Type::Safe);  // the inputs stand
}

TEST(BomberAISearch, TheSafeZoneAnswerIsTheFirstCellOutsideTheModelledBlast) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int reach;
        bool safe;
    };
    const std::vector<Case> cases = {
        {"corridor, the third cell ahead is safe", {"#S...#", "######"}, 2, true},
        {"corridor, the third cell ahead is in a blast", {"#S..*#", "######"}, 2, false},
        {"corridor too short", {"#S..#", "#####"}, 3, false},
        {"boxed in", {"#B#", "BSB", "#B#"}, 2, false},
        {"round the corner", {"S.#", "..#"}, 2, true},
        // The first outside cell in fill order decides alone, though a safe one lies further.
        {"first outside decides", {"#.S.*.#", "#######"}, 1, false},
        // A rival ends the modelled blast in its direction: the fill walks on to the cell behind.
        {"a rival stops the blast", {"#Sr.#", "#####"}, 3, true},
    };
    for (const auto& c : cases) {
        Field f(c.rows);
        EXPECT_EQ(f.Safe(c.reach), c.safe) << c.name;
    }
}

} // namespace
} // namespace arena
