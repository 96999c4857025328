// Collapse: bursts, captures, seats going out, the skip ranking and the bot, on boards as strings.
#include <gtest/gtest.h>

#include "tests/table_games/Seeds.h"

#include <algorithm>
#include <set>

#include "games/table/collapse/CollapseBoard.h"
#include "games/table/collapse/CollapseBot.h"

namespace C = Quorrel::Frolix::Games::Collapse;
using C::CollapseBoard;
using C::Tile;

namespace {

using Rows = std::vector<std::string>;

// Each cell of a board string is a dot for a free cell, or a seat letter and its dots: "a3" is
// seat 0 with three dots. The seat count is given apart from the rows, since a seat may hold no
// cell yet.
struct BurstCase {
    const char* name;
    Rows before;
    int seats;
    Tile tap;
    Rows after;
    // One number for each burst in the order the chain played them, so an empty list means that
    // the tap set nothing off.
    std::vector<int> landingsPerBurst;
    std::vector<int> scores; // cells owned per seat after the move
};

class CollapseBurst : public ::testing::TestWithParam<BurstCase> {};

TEST_P(CollapseBurst, SendsOneDotToEachNeighbour) {
    const BurstCase& c = GetParam();
    CollapseBoard board = CollapseBoard::FromStrings(c.before, c.seats);
    // Seat 0 makes every move in this suite, so "a" is the mover in the before and after boards.
    const C::CollapseMove move = board.Tap(0, c.tap.row, c.tap.column);
    ASSERT_TRUE(move.made);
    EXPECT_EQ(board.ToStrings(), c.after);
    std::vector<int> landings;
    // The number of landings depends on where the burst cell lies, so this list checks both the
    // edges of the board and the order of the chain.
    for (const C::Burst& b : move.bursts)
        landings.push_back(int(b.landings.size()));
    EXPECT_EQ(landings, c.landingsPerBurst);
    for (int s = 0; s < c.seats; ++s) {
        EXPECT_EQ(board.Seat(s).score, c.scores[std::size_t(s)]) << "seat " << s;
        // The board keeps a running count per seat, and a capture has to move it for two seats at
        // once. Recounting the cells catches a count that drifted even when the picture of the
        // board is right.
        EXPECT_EQ(board.Seat(s).score, board.CountOwned(s)) << "seat " << s;
    }
}

// In CaptureChain the tap makes a3 four dots. It bursts onto b3, which turns a's with four, and
// onto the cell below. The second burst then refills the corner, makes b1 an a2 and takes the cell
// under it: landings {2, 3} and four cells for a. Seat 1 ends each case with one cell, so no case
// here depends on a seat going out.
INSTANTIATE_TEST_SUITE_P(
    Bursts, CollapseBurst,
    ::testing::Values(
        BurstCase{"AddsADotBelowFour", {"a2 . .", ". . .", ". . b1"}, 2, {0, 0},
                  {"a3 . .", ". . .", ". . b1"}, {}, {1, 1}},
        BurstCase{"CornerSendsTwo", {"a3 . .", ". . .", ". . b1"}, 2, {0, 0},
                  {". a1 .", "a1 . .", ". . b1"}, {2}, {2, 1}},
        BurstCase{"EdgeSendsThree", {". a3 .", ". . .", ". . b1"}, 2, {0, 1},
                  {"a1 . a1", ". a1 .", ". . b1"}, {3}, {3, 1}},
        BurstCase{"CentreSendsFour", {". . .", ". a3 .", ". . b1"}, 2, {1, 1},
                  {". a1 .", "a1 . a1", ". a1 b1"}, {4}, {4, 1}},
        // The own neighbour gains a dot and no count changes for the landing.
        BurstCase{"OwnCellGainsADot", {"a3 a1 b1"}, 2, {0, 0}, {". a2 b1"}, {1}, {1, 1}},
        // Capture of a two-dot chip: it turns the mover's with three dots.
        BurstCase{"CaptureKeepsTheDots", {"a3 b2 b1"}, 2, {0, 0}, {". a3 b1"}, {1}, {1, 1}},
        // A captured three-dot chip bursts at once; the chain frees the first cell then refills it.
        BurstCase{"CaptureChain", {"a3 b3 b1 .", ". . . .", ". . . b1"}, 2, {0, 0},
                  {"a1 . a2 .", "a1 a1 . .", ". . . b1"}, {2, 3}, {4, 1}},
        // Both neighbours burst in turn; their cells stay free, nothing lands on them again.
        BurstCase{"ChainThroughOwnChips", {"a3 a3 a3", ". . .", ". . b1"}, 2, {0, 1},
                  {". a2 .", "a1 a1 a1", ". . b1"}, {3, 2, 2}, {4, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Seat 2 has no letter on the board and so has yet to place its first chip, which puts it under
// another rule than seats 0 and 1.
TEST(CollapseBoard, RefusedTaps) {
    CollapseBoard board = CollapseBoard::FromStrings({"a1 . .", ". . b2"}, 3);
    EXPECT_FALSE(board.Tap(0, 0, 1).made) << "a started seat cannot take a free cell";
    EXPECT_FALSE(board.Tap(0, 1, 2).made) << "nobody taps another seat's cell";
    EXPECT_FALSE(board.Tap(2, 0, 0).made) << "a first chip goes on a free cell only";
    // Row 5, column 5 lies outside this board of two rows and three columns, and such a tap has to
    // come back as not made.
    EXPECT_FALSE(board.Tap(0, 5, 5).made);
    // Tap takes the seat from its caller and accepts seat 2 here though seats 0 and 1 have made no
    // move, so keeping the turn order is up to the caller.
    const C::CollapseMove first = board.Tap(2, 0, 2);
    EXPECT_TRUE(first.made);
    EXPECT_TRUE(first.firstChip);
    // A first chip starts with three dots, one short of a burst, so the next tap on it by its
    // owner sets it off.
    EXPECT_EQ(board.At(0, 2).score, 3);
    EXPECT_EQ(board.Seat(2).score, 1);
}

// The burst of (0,0) lands on b's three dots at (0,1) and captures the only cell b has. One seat
// is then left in play, which ends the game within the same move.
TEST(CollapseBoard, TwoSeatsEndWithTheFirstCaptureOfTheLastCell) {
    CollapseBoard board = CollapseBoard::FromStrings({"a3 b3 .", ". . ."}, 2);
    const C::CollapseMove move = board.Tap(0, 0, 0);
    EXPECT_EQ(move.seatsOut, std::vector<int>{1});
    EXPECT_TRUE(move.ended);
    EXPECT_TRUE(board.GameEnded());
    EXPECT_EQ(board.Seat(0).rank, 0);
    EXPECT_EQ(board.Seat(1).rank, 1);
    EXPECT_EQ(board.Seat(1).score, 0);
    // The best count outlives the loss of the cell: b held one cell at the start and none now.
    EXPECT_EQ(board.Seat(1).maxScore, 1);
}

// A seat going out takes as its rank the number of seats still in play after it. This gives each
// seat a rank of its own without sorting.
TEST(CollapseBoard, SeatsGoOutInChainOrderAndRankFromTheBottom) {
    // b loses its only cell first, then c: b ranks last (2), c above it (1), a wins (0).
    CollapseBoard board = CollapseBoard::FromStrings({"a3 b3 c3", ". . ."}, 3);
    const C::CollapseMove move = board.Tap(0, 0, 0);
    EXPECT_EQ(move.seatsOut, (std::vector<int>{1, 2}));
    EXPECT_TRUE(move.ended);
    EXPECT_EQ(board.Seat(0).rank, 0);
    EXPECT_EQ(board.Seat(1).rank, 2);
    EXPECT_EQ(board.Seat(2).rank, 1);
}

// Two seats remain after b goes out, so b gets rank 2 and the move doesn't end the game.
TEST(CollapseBoard, SeatWhoseLastCellIsCapturedGoesOutMidChain) {
    // c still holds a cell, so play goes on; b is out and is passed over.
    CollapseBoard board = CollapseBoard::FromStrings({"a3 b3 .", ". . .", ". . c1"}, 3);
    const C::CollapseMove move = board.Tap(0, 0, 0);
    EXPECT_EQ(move.seatsOut, std::vector<int>{1});
    EXPECT_FALSE(move.ended);
    EXPECT_EQ(board.Seat(1).rank, 2);
    // Seat 1 is out, so the turn goes from 0 to 2 and then wraps round to 0. Passing -1 asks for
    // the seat that opens the game.
    EXPECT_EQ(board.NextSeat(0), 2);
    EXPECT_EQ(board.NextSeat(2), 0);
    EXPECT_EQ(board.NextSeat(-1), 0);
}

// Two seats own no cell after this move, yet all three count as in play. Going out means losing
// the last cell, so a count of zero alone mustn't be taken for it.
TEST(CollapseBoard, SeatWithoutAFirstChipStaysInPlay) {
    CollapseBoard board(3, 3, 3);
    EXPECT_TRUE(board.Tap(0, 1, 1).made);
    EXPECT_EQ(board.InPlayCount(), 3);
    EXPECT_FALSE(board.GameEnded());
}

// With one seat there is nobody to capture from, so the first chip ends the game at once. NextSeat
// then gives -1, which callers must check before using it as an index.
TEST(CollapseBoard, SingleSeatEndsAfterItsFirstMove) {
    CollapseBoard board(3, 3, 1);
    const C::CollapseMove move = board.Tap(0, 1, 1);
    EXPECT_TRUE(move.ended);
    EXPECT_EQ(board.Seat(0).rank, 0);
    EXPECT_EQ(board.NextSeat(0), -1);
}

TEST(CollapseBoard, SkipRanksTheSeatsInPlayByTheirCells) {
    CollapseBoard board = CollapseBoard::FromStrings(
        {"a3 b3 . . .", ". . . . .", ". . . . .", ". . . c1 c1", ". . . . d1"}, 4);
    const std::vector<bool> bots{true, false, true, true};
    // The list holds true for each seat played by a bot. A skip is open once no person is left in
    // play, so b's entry stops mattering after b goes out.
    EXPECT_FALSE(board.CanSkip(bots)) << "the person b is still in play";
    board.Tap(0, 0, 0); // b goes out; a holds 4 cells, c 2, d 1
    ASSERT_EQ(board.Seat(1).rank, 3);
    EXPECT_TRUE(board.CanSkip(bots));
    EXPECT_FALSE(board.CanSkip({false, false, true, true})) << "the person a is still in play";
    // The seats still in play are ranked by cells: a with 4 gets 0, c with 2 gets 1 and d with 1
    // gets 2, while b keeps the 3 it went out with. The losers' current counts drop to zero, but
    // their best counts stay.
    board.Skip();
    EXPECT_EQ(board.Seat(0).rank, 0);
    EXPECT_EQ(board.Seat(1).rank, 3);
    EXPECT_EQ(board.Seat(2).rank, 1);
    EXPECT_EQ(board.Seat(3).rank, 2);
    EXPECT_EQ(board.Seat(0).score, 4);
    EXPECT_EQ(board.Seat(2).score, 0);
    EXPECT_EQ(board.Seat(2).maxScore, 2);
}

// Seats a and b own one cell each and c none. The tie goes to the later seat, so b gets 0, a gets
// 1 and c, without a chip, comes last with 2.
TEST(CollapseBoard, SkipRanksAnUnstartedSeatBelowTheOthersWithoutATie) {
    CollapseBoard board = CollapseBoard::FromStrings({"a1 . .", ". . b2"}, 3);
    board.Skip();
    std::set<int> ranks;
    for (int s = 0; s < 3; ++s)
        ranks.insert(board.Seat(s).rank);
    EXPECT_EQ(ranks, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(board.Seat(2).rank, 2);
    EXPECT_EQ(board.Seat(1).rank, 0);
}

// Bots play whole games: every seat's count equals its cells after every move, out seats hold
// nothing, and the game ends by its own rule.
TEST(CollapseBoard, BotGamesKeepScoresEqualToOwnedCellsAndEnd) {
    // Three seat counts, three difficulties and five seeds make 45 games.
    for (int seats = 2; seats <= 4; ++seats)
        for (int difficulty = 1; difficulty <= 3; ++difficulty)
            for (std::uint32_t seed = 1; seed <= 5; ++seed) {
                CollapseBoard board(7, 7, seats);
                // One generator serves all the bots of a game, so the seed in a failure message is
                // enough to replay that game.
                engine::XorShift32 rng(SpreadSeed(seed));
                int seat = board.NextSeat(-1);
                int moves = 0;
                while (!board.GameEnded()) {
                    // The cap turns a game that doesn't end into a failure instead of a hung run.
                    ASSERT_LT(++moves, 5000) << "seats " << seats << " seed " << seed;
                    const auto tile = C::CollapseBot::ChooseCell(board, seat, difficulty, rng);
                    // A seat whose turn it is must have a cell to tap: one of its own, or a free
                    // one for its first chip.
                    ASSERT_TRUE(tile);
                    ASSERT_TRUE(board.Tap(seat, tile->row, tile->column).made);
                    for (int s = 0; s < seats; ++s) {
                        ASSERT_EQ(board.Seat(s).score, board.CountOwned(s));
                        // A rank above 0 marks a seat that is out. The winner's 0 stays outside
                        // this check, because the winner still holds cells.
                        if (board.Seat(s).rank > 0) {
                            ASSERT_EQ(board.CountOwned(s), 0);
                        }
                    }
                    // The next seat is asked for after the tap, so that seats knocked out by this
                    // very move are passed over.
                    seat = board.NextSeat(seat);
                }
                std::set<int> ranks;
                for (int s = 0; s < seats; ++s)
                    ranks.insert(board.Seat(s).rank);
                // As many different ranks as seats, with 0 the lowest and seats - 1 the highest,
                // leave no room for a gap or a tie.
                EXPECT_EQ(int(ranks.size()), seats) << "every seat has its own rank";
                EXPECT_EQ(*ranks.begin(), 0);
                EXPECT_EQ(*ranks.rbegin(), seats - 1);
            }
}

// The bot.

TEST(CollapseBot, FirstChipKeepsOffTheBorderAndAwayFromOthers) {
    // Counting rows plus columns, the four inner corners lie four steps from b's chip at (3,3),
    // and every other cell off the border lies three or fewer away.
    CollapseBoard board = CollapseBoard::FromStrings(
        {". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . b3 . . .", ". . . . . . .", ". . . . . . .",
         ". . . . . . ."},
        2);
    std::set<std::pair<int, int>> seen;
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        engine::XorShift32 rng(SpreadSeed(seed));
        const auto t = C::CollapseBot::ChooseCell(board, 0, 3, rng);
        ASSERT_TRUE(t);
        seen.insert({t->row, t->column});
    }
    // Equality checks two things: no other cell is ever chosen, and each of the four turns up
    // within the hundred seeds, so the pick among them is random.
    EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{1, 1}, {1, 5}, {5, 1}, {5, 5}}));
}

TEST(CollapseBot, FirstChipFallsBackToAnyFreeCellOnASmallBoard) {
    // The one cell off the border is b's own, so no cell meets the usual rule and the choice
    // widens to the eight free ones.
    const CollapseBoard board = CollapseBoard::FromStrings({". . .", ". b3 .", ". . ."}, 2);
    std::set<std::pair<int, int>> seen;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        engine::XorShift32 rng(SpreadSeed(seed));
        const auto t = C::CollapseBot::FirstChipTile(board, rng);
        ASSERT_TRUE(t);
        EXPECT_EQ(board.At(t->row, t->column).owner, board.NoOwner());
        seen.insert({t->row, t->column});
    }
    EXPECT_EQ(seen.size(), 8u);
    // Seat 0 has no chip and no free cell is left, so the bot returns no tile and the caller has
    // to test for one.
    const CollapseBoard full = CollapseBoard::FromStrings({"b1 b1"}, 2);
    engine::XorShift32 rng(1);
    EXPECT_FALSE(C::CollapseBot::ChooseCell(full, 0, 3, rng));
}

struct BotCase {
    const char* name;
    Rows board;
    int difficulty;
    Tile expected;
};

class CollapseBotChoice : public ::testing::TestWithParam<BotCase> {};

// Twenty seeds must give the same cell, so on these boards the choice follows from the board and
// the difficulty, not from the draw.
TEST_P(CollapseBotChoice, PicksTheCellOfItsRule) {
    const BotCase& c = GetParam();
    const CollapseBoard board = CollapseBoard::FromStrings(c.board, 2);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        engine::XorShift32 rng(SpreadSeed(seed));
        EXPECT_EQ(C::CollapseBot::ChooseCell(board, 0, c.difficulty, rng), c.expected) << "seed " << seed;
    }
}

// The a3 at (2,2) touches b3 and b2, which suits both the Hard and the Medium rule. Easy looks at
// dots alone and takes the a1 at (0,0).
const Rows kThreeByThree = {"a1 b2 . .", "b1 . . .", ". . a3 b3", ". . b2 ."};
// Both a chips have one dot. Hard takes (2,1) because it touches b3, while Easy takes the one
// found first in row order.
const Rows kOneBesideThree = {"a1 . .", ". . .", "b3 a1 ."};

INSTANTIATE_TEST_SUITE_P(
    Difficulties, CollapseBotChoice,
    ::testing::Values(
        BotCase{"HardThreeBesideThree", kThreeByThree, 3, {2, 2}},
        BotCase{"MediumThreeBesideTwoOpponents", kThreeByThree, 2, {2, 2}},
        BotCase{"EasyFewestDots", kThreeByThree, 1, {0, 0}},
        BotCase{"UnknownPlaysEasy", kThreeByThree, 9, {0, 0}},
        BotCase{"HardOneBesideThree", kOneBesideThree, 3, {2, 1}},
        BotCase{"EasyFirstOfTheFewest", kOneBesideThree, 1, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The a1 in the middle has the fewest dots but three b neighbours, so the a2 below it is returned
// instead.
TEST(CollapseBot, MinChipSkipsCellsWithThreeOpponentNeighbours) {
    const CollapseBoard board = CollapseBoard::FromStrings({". b1 .", "b1 a1 b1", ". a2 ."}, 2);
    EXPECT_EQ(C::CollapseBot::CheckMinChip(board, 0, board.PlayerTiles(0)), (Tile{2, 1}));
}

} // namespace
