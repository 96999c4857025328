// Squares: wall indexing, boxes closed, starting walls and the bot's look-ahead, on boards drawn
// as text ('-' and '|' are drawn walls, a digit inside a box is its owner).
#include <gtest/gtest.h>

#include "tests/table_games/Seeds.h"

#include <algorithm>
#include <set>

#include "games/table/squares/SquaresBoard.h"
#include "games/table/squares/SquaresBot.h"

namespace S = Quorrel::Frolix::Games::Squares;
using S::Side;
using S::SquaresBoard;
using S::Tile;
using S::Wall;

namespace {

using Lines = std::vector<std::string>;

// A wall is named by row, column and direction: a vertical one is the left side of box (row,
// column), a horizontal one its top. The right edge of the board therefore needs one extra column
// index, and the bottom edge one extra row index.
TEST(SquaresBoard, WallIndexing) {
    const SquaresBoard board(2, 3, 2);
    int existing = 0;
    // Both loops run one past the last box to reach those edge walls. Of the 24 candidates on this
    // 2 by 3 board, 2 * 4 vertical and 3 * 3 horizontal ones exist, 17 in all, the same as 2 + 3 +
    // 12.
    for (int r = 0; r <= 2; ++r)
        for (int c = 0; c <= 3; ++c)
            existing += int(board.Exists({r, c, true})) + int(board.Exists({r, c, false}));
    EXPECT_EQ(existing, board.NumPlaceableWalls());
    EXPECT_EQ(board.NumPlaceableWalls(), 2 + 3 + 2 * 2 * 3);
    EXPECT_FALSE(board.Exists({2, 0, true})) << "no left wall in row rows";
    EXPECT_FALSE(board.Exists({0, 3, false})) << "no top wall in column columns";
    EXPECT_TRUE(board.Exists({1, 3, true}));
    EXPECT_TRUE(board.Exists({2, 2, false}));

    // Neighbouring boxes share a wall, so the right side of box (1,2) is the left wall of column
    // 3, and its bottom is the top wall of row 2.
    const struct {
        Side side;
        Wall wall;
    } sides[] = {{Side::Left, {1, 2, true}}, {Side::Right, {1, 3, true}}, {Side::Top, {1, 2, false}},
                 {Side::Bottom, {2, 2, false}}};
    for (const auto& s : sides)
        EXPECT_EQ(SquaresBoard::WallAt({1, 2}, s.side), s.wall) << int(s.side);

    // The box that the wall is the left or top of comes first, then the one across it. An edge
    // wall has a single box: row 2 lies below the board, so the last case names only the box
    // above.
    EXPECT_EQ(board.BoxesOf({0, 1, true}), (std::vector<Tile>{{0, 1}, {0, 0}}));
    EXPECT_EQ(board.BoxesOf({0, 0, true}), (std::vector<Tile>{{0, 0}}));
    EXPECT_EQ(board.BoxesOf({1, 1, false}), (std::vector<Tile>{{1, 1}, {0, 1}}));
    EXPECT_EQ(board.BoxesOf({2, 1, false}), (std::vector<Tile>{{1, 1}}));
}

TEST(SquaresBoard, PictureRoundTripsAndCountsWallsAround) {
    // A board of R rows and C columns takes 2R + 1 lines of 2C + 1 characters, with the boxes at
    // the odd positions; this one is 1 by 2.
    const Lines picture = {"+-+ +", "|0|  ", "+-+-+"};
    const SquaresBoard board = SquaresBoard::FromStrings(picture, 2);
    EXPECT_EQ(board.ToStrings(), picture);
    EXPECT_EQ(board.At(0, 0).around, 4);
    EXPECT_EQ(board.At(0, 0).owner, 0);
    EXPECT_EQ(board.At(0, 1).around, 2);
    // The two boxes have 4 + 2 walls around them, but the one between them is a single wall, hence
    // 5.
    EXPECT_EQ(board.NumPlacedWalls(), 5);
    EXPECT_EQ(board.Score(0), 1);
    // Comparing vectors also fixes the order in which the open sides are listed.
    EXPECT_EQ(board.OpenSides({0, 1}), (std::vector<Side>{Side::Right, Side::Top}));
}

struct DrawCase {
    const char* name;
    Lines before;
    Wall wall;
    int boxesWon;
    Lines after;
};

class SquaresDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(SquaresDraw, WinsTheBoxesItCloses) {
    const DrawCase& c = GetParam();
    SquaresBoard board = SquaresBoard::FromStrings(c.before, 2);
    // Seat 1 draws, so a box closed here shows the digit 1 in the picture that is expected
    // afterwards.
    const auto result = board.Draw(c.wall, 1);
    EXPECT_TRUE(result.drawn);
    EXPECT_EQ(int(result.closed.size()), c.boxesWon);
    EXPECT_EQ(result.bonus(), c.boxesWon > 0) << "one bonus turn, however many boxes";
    EXPECT_EQ(board.Score(1), c.boxesWon);
    EXPECT_EQ(board.ToStrings(), c.after);
}

// In the double case the middle wall is the fourth one for both neighbours, so a single draw
// yields two boxes.
INSTANTIATE_TEST_SUITE_P(
    Walls, SquaresDraw,
    ::testing::Values(
        DrawCase{"ClosesNothing", {"+ + +", "     ", "+ + +"}, {0, 1, true}, 0, {"+ + +", "  |  ", "+ + +"}},
        DrawCase{"ClosesOneBox", {"+-+ +", "| |  ", "+ + +"}, {1, 0, false}, 1, {"+-+ +", "|1|  ", "+-+ +"}},
        DrawCase{"DoubleBoxWithOneWall", {"+-+-+", "|   |", "+-+-+"}, {0, 1, true}, 2, {"+-+-+", "|1|1|", "+-+-+"}},
        DrawCase{"ThirdWallClosesNothing", {"+-+ +", "|    ", "+ + +"}, {0, 1, true}, 0, {"+-+ +", "| |  ", "+ + +"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SquaresBoard, RefusesDrawnAndMissingWallsAndEndsWithTheLastWall) {
    SquaresBoard board = SquaresBoard::FromStrings({"+-+", "| |", "+ +"}, 2);
    EXPECT_FALSE(board.Draw({0, 0, false}, 0).drawn);
    EXPECT_FALSE(board.Draw({1, 0, true}, 0).drawn) << "no left wall below the last row";
    EXPECT_FALSE(board.Draw({0, 1, false}, 0).drawn) << "no top wall right of the last column";
    // The refused draws must not count as placed walls: the bottom wall is still open, so the game
    // goes on.
    EXPECT_FALSE(board.GameEnded());
    EXPECT_EQ(board.Draw({1, 0, false}, 0).closed.size(), 1u);
    EXPECT_TRUE(board.GameEnded());
}

TEST(SquaresBoard, SafeWallsGiveNoBoxAThirdWall) {
    // Box (0,0) has two walls: every wall around it is unsafe.
    const SquaresBoard board = SquaresBoard::FromStrings({"+-+ +", "|   |", "+ + +"}, 2);
    // The right box has only its right wall, so its top and bottom can each be added and leave it
    // with two.
    EXPECT_EQ(board.SafeWalls(), (std::vector<Wall>{{0, 1, false}, {1, 1, false}}));
    // The middle wall would give the right box just two, but the left one three; one such box is
    // enough to make a wall unsafe.
    EXPECT_TRUE(board.WillCreateATileWith3Walls({0, 1, true}));
    EXPECT_TRUE(board.WillCreateATileWith3Walls({1, 0, false}));
    EXPECT_FALSE(board.WillCreateATileWith3Walls({1, 1, false}));
}

TEST(SquaresBoard, StartingWallsNeverMakeThreeAndStopWhenNoneIsSafe) {
    // The limit is density times the number of boxes, rounded down: 0.6 * 16 gives 9 and 0.6 * 63
    // gives 37. For the single box at density 3 the limit is two, since a third wall would break
    // the rule. A 3 by 3 board has only 24 walls, so asking for 45 must still come to a stop.
    const struct {
        int rows, columns;
        float density;
        int most;
    } cases[] = {{4, 4, 0.6f, 9}, {7, 9, 0.6f, 37}, {1, 1, 0.6f, 0}, {1, 1, 3.0f, 2}, {3, 3, 5.0f, 45}};
    for (const auto& c : cases)
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            SquaresBoard board(c.rows, c.columns, 2);
            engine::XorShift32 rng(SpreadSeed(seed));
            const int drawn = board.PopulateFieldWithSomeWalls(c.density, rng);
            EXPECT_LE(drawn, c.most);
            EXPECT_EQ(board.NumPlacedWalls(), drawn);
            for (int r = 0; r < c.rows; ++r)
                for (int col = 0; col < c.columns; ++col) {
                    // With two walls at most, no box can be closed by the first draw of a game.
                    EXPECT_LE(board.At(r, col).around, 2);
                    EXPECT_EQ(board.At(r, col).owner, board.NoOwner());
                }
            if (c.rows == 1 && c.columns == 1) {
                EXPECT_EQ(drawn, c.most) << "a single box takes exactly two";
            }
            if (c.density > 1.0f && c.rows == 3) {
                EXPECT_LT(drawn, c.most) << "a crowded board gets fewer than asked";
            }
        }
}

// The bot.

// Boxes (0,0) and (0,1..3) each have two walls and no wall is safe. Opening (0,0) hands over
// one box; opening any box of the right three hands over all three.
const Lines kChainAndSingle = {"+ +-+-+-+", "| |     |", "+ + +-+ +"};

// The result is one more than the number of boxes handed over: 2 for the single box, 4 for the
// chain of three from either end. It must not depend on the random numbers, hence the many seeds.
TEST(SquaresBot, LookAheadCountsTheChainItWouldOpen) {
    const SquaresBoard board = SquaresBoard::FromStrings(kChainAndSingle, 2);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        engine::XorShift32 rng(SpreadSeed(seed));
        EXPECT_EQ(S::SquaresBot::GetMinimalStep(board, {0, 0}, rng), 2);
        EXPECT_EQ(S::SquaresBot::GetMinimalStep(board, {0, 1}, rng), 4);
        EXPECT_EQ(S::SquaresBot::GetMinimalStep(board, {0, 3}, rng), 4);
    }
    // On an empty board a first wall leaves its boxes far from three, so the count stays at its
    // base of 1.
    const SquaresBoard empty(2, 2, 2);
    engine::XorShift32 rng(1);
    EXPECT_EQ(S::SquaresBot::GetMinimalStep(empty, {0, 0}, rng), 1) << "opening hands nothing over";
}

TEST(SquaresBot, LookAheadLeavesTheBoardUntouched) {
    const SquaresBoard board = SquaresBoard::FromStrings(kChainAndSingle, 2);
    engine::XorShift32 rng(5);
    // The chain makes the look-ahead go through several boxes, so walls left behind on the
    // caller's board would show in the picture.
    S::SquaresBot::GetMinimalStep(board, {0, 1}, rng);
    EXPECT_EQ(board.ToStrings(), kChainAndSingle);
}

// The bot may pick at random, so a case lists the acceptable walls; it does not require that each
// of them turns up.
struct BotCase {
    const char* name;
    Lines board;
    int difficulty;
    std::vector<Wall> allowed;
};

class SquaresBotChoice : public ::testing::TestWithParam<BotCase> {};

TEST_P(SquaresBotChoice, StaysWithinItsRule) {
    const BotCase& c = GetParam();
    const SquaresBoard board = SquaresBoard::FromStrings(c.board, 2);
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        engine::XorShift32 rng(SpreadSeed(seed));
        const auto wall = S::SquaresBot::ChooseWall(board, c.difficulty, rng);
        // Stops here when there is no choice, because the next check dereferences it.
        ASSERT_TRUE(wall);
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), *wall), c.allowed.end())
            << wall->row << "," << wall->column << (wall->isVertical ? " left" : " top");
    }
}

// For the smallest gift, the top or bottom of box (0,0) costs one box where the right group would
// cost three. In the Medium case the right box has one wall, so its three open sides are safe,
// next to the winning wall.
INSTANTIATE_TEST_SUITE_P(
    Difficulties, SquaresBotChoice,
    ::testing::Values(
        // Box (0,0) has three walls: Hard closes it.
        BotCase{"HardTakesTheWinningWall", {"+-+ +", "| |  ", "+ + +"}, 3, {{1, 0, false}}},
        BotCase{"HardThenASafeWall", {"+-+ +", "|   |", "+ + +"}, 3, {{0, 1, false}, {1, 1, false}}},
        BotCase{"HardThenTheSmallestGift", kChainAndSingle, 3, {{0, 0, false}, {1, 0, false}}},
        BotCase{"MediumSafeOrWinning", {"+-+ +", "| |  ", "+ + +"}, 2, {{1, 0, false}, {0, 1, false}, {0, 2, true}, {1, 1, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SquaresBot, NoWallWhenEveryBoxIsWon) {
    const SquaresBoard board = SquaresBoard::FromStrings({"+-+", "|0|", "+-+"}, 2);
    engine::XorShift32 rng(1);
    // With no open wall left the choice comes back empty, which callers must check before use.
    EXPECT_FALSE(S::SquaresBot::ChooseWall(board, 3, rng));
}

// Bots play whole games: counts stay true to the walls, every box is won, the last wall ends.
TEST(SquaresBot, BotGamesWinEveryBoxAndEnd) {
    for (int difficulty = 1; difficulty <= 3; ++difficulty)
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
            SquaresBoard board(4, 5, 3);
            engine::XorShift32 rng(SpreadSeed(seed));
            board.PopulateFieldWithSomeWalls(0.6f, rng);
            int seat = 0;
            // Each pass must draw one new wall, so the loop is bounded by the 49 walls of a 4 by 5
            // board. The assertions leave the test if a pass fails to, which would otherwise
            // repeat forever.
            while (!board.GameEnded()) {
                const auto wall = S::SquaresBot::ChooseWall(board, difficulty, rng);
                ASSERT_TRUE(wall);
                const auto result = board.Draw(*wall, seat);
                ASSERT_TRUE(result.drawn);
                // A seat that closed a box plays again; otherwise the turn goes round the three
                // seats, from 2 back to 0.
                if (!result.bonus())
                    seat = (seat + 1) % 3;
            }
            // Counts the boxes that have an owner, not walls. It is compared with 20 separately
            // from the scores, so a score that drifts from the owners on the board is noticed.
            int around = 0;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 5; ++c) {
                    EXPECT_EQ(board.At(r, c).around, 4);
                    around += board.At(r, c).owner != board.NoOwner();
                }
            EXPECT_EQ(board.Score(0) + board.Score(1) + board.Score(2), 20);
            EXPECT_EQ(around, 20);
        }
}

} // namespace
