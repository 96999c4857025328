// TicTacToe: the line rule, used-up pieces and the bot's choices, on boards written as strings.
#include <gtest/gtest.h>

#include "tests/table_games/Seeds.h"

#include <algorithm>
#include <set>

#include "games/table/tictactoe/TicTacToeBoard.h"
#include "games/table/tictactoe/TicTacToeBot.h"

namespace T = Quorrel::Frolix::Games::TicTacToe;
using T::Tile;
using T::TicTacToeBoard;

namespace {

// Tests the scoring rule and the bot's choice directly on the board, without a level. Boards are
// written as strings: a dot is a free cell, a digit an unscored piece of that seat, and a letter a
// piece already used in a line, A for seat 0 and B for seat 1. The placing cases compare the whole
// board after one move, and the bot cases draw from many seeds and compare the set of cells
// chosen.
struct PlaceCase {
    const char* name;
    std::vector<std::string> before;
    Tile at;
    int seat;
    int points;
    std::vector<std::string> after;
};

class TicTacToePlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(TicTacToePlace, ScoresAndUsesUpTheLine) {
    const PlaceCase& c = GetParam();
    TicTacToeBoard board = TicTacToeBoard::FromStrings(c.before, 2);
    const auto result = board.Place(c.at.row, c.at.column, c.seat);
    EXPECT_TRUE(result.placed);
    EXPECT_EQ(result.points, c.points);
    // A line earns one point per cell, so its length and the points must agree.
    EXPECT_EQ(int(result.line.size()), c.points);
    EXPECT_EQ(board.Score(c.seat), c.points);
    EXPECT_EQ(board.ToStrings(), c.after);
}

// In the last case the new piece makes three across, columns 0 to 2, and four down, rows 0 to 3.
// The column wins with 4 points, and the two other pieces of the row stay unscored digits.
INSTANTIATE_TEST_SUITE_P(
    Lines, TicTacToePlace,
    ::testing::Values(
        PlaceCase{"PairIsNoLine", {"0....", "....."}, {0, 1}, 0, 0, {"00...", "....."}},
        PlaceCase{"ThreeInARow", {"00...", "....."}, {0, 2}, 0, 3, {"AAA..", "....."}},
        PlaceCase{"ThreeWithTheNewPieceInTheMiddle", {"0.0..", "....."}, {0, 1}, 0, 3, {"AAA..", "....."}},
        PlaceCase{"FourInARow", {"0.00.", "....."}, {0, 1}, 0, 4, {"AAAA.", "....."}},
        PlaceCase{"FiveFromTwoEachSide", {"00.00", "....."}, {0, 2}, 0, 5, {"AAAAA", "....."}},
        // Only two cells each way are looked at: the sixth piece stays unscored.
        PlaceCase{"SixRunScoresFive", {"00.000"}, {0, 2}, 0, 5, {"AAAAA0"}},
        PlaceCase{"Vertical", {"1..", "1..", "..."}, {2, 0}, 1, 3, {"B..", "B..", "B.."}},
        PlaceCase{"Diagonal", {"0..", ".0.", "..."}, {2, 2}, 0, 3, {"A..", ".A.", "..A"}},
        PlaceCase{"OtherDiagonal", {"..0", ".0.", "..."}, {2, 0}, 0, 3, {"..A", ".A.", "A.."}},
        PlaceCase{"ScoredEndBlocksTheLine", {"A0...", "....."}, {0, 2}, 0, 0, {"A00..", "....."}},
        PlaceCase{"OtherSeatBreaksTheLine", {"010..", "....."}, {0, 3}, 0, 0, {"0100.", "....."}},
        // Horizontal and vertical both make three: the first direction wins, the column stays.
        PlaceCase{"TieGoesToHorizontal", {"...", "...", "00.", "..0", "..0"}, {2, 2}, 0, 3,
                  {"...", "...", "AAA", "..0", "..0"}},
        // A longer later direction replaces a shorter earlier one.
        PlaceCase{"LongerVerticalWins", {"..0..", "..0..", "00...", "..0.."}, {2, 2}, 0, 4,
                  {"..A..", "..A..", "00A..", "..A.."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TicTacToeBoard, UsedUpPiecesScoreNoLaterLineButUnusedOnesDo) {
    // The vertical line is left over by a horizontal score and scores later through a new piece.
    TicTacToeBoard board = TicTacToeBoard::FromStrings({"00.", "..0", "..."}, 2);
    EXPECT_EQ(board.Place(0, 2, 0).points, 3); // the row wins over the column of two; (1,2) stays unscored
    EXPECT_EQ(board.ToStrings(), (std::vector<std::string>{"AAA", "..0", "..."}));
    EXPECT_EQ(board.Place(2, 2, 0).points, 0); // (0,2) is used up: only two unscored in the column
    // Makes two in the bottom row and two on the diagonal with (1,2), both short of three.
    EXPECT_EQ(board.Place(2, 1, 0).points, 0);
    EXPECT_EQ(board.Place(2, 0, 0).points, 3); // the bottom row
    EXPECT_EQ(board.Score(0), 6);
}

// A board read from strings is not scored, so the top row stays open; a move scores only lines
// that run through its own cell.
TEST(TicTacToeBoard, RunsAwayFromTheNewPieceNeverScore) {
    TicTacToeBoard board = TicTacToeBoard::FromStrings({"000", "...", "..."}, 2);
    EXPECT_EQ(board.Place(2, 2, 0).points, 0);
    EXPECT_EQ(board.Score(0), 0);
}

TEST(TicTacToeBoard, RefusesTakenCellsAndOutsideAndEndsWhenFull) {
    TicTacToeBoard board = TicTacToeBoard::FromStrings({"01", "1."}, 2);
    // Three refusals: a taken cell, a row above the board, and a column past the last one. None
    // may fill the single free cell, so the game has not ended yet.
    EXPECT_FALSE(board.Place(0, 0, 1).placed);
    EXPECT_FALSE(board.Place(-1, 0, 1).placed);
    EXPECT_FALSE(board.Place(0, 2, 1).placed);
    EXPECT_FALSE(board.GameEnded());
    EXPECT_TRUE(board.Place(1, 1, 0).placed);
    EXPECT_TRUE(board.GameEnded());
}

TEST(TicTacToeBoard, NoOwnerValueIsDesignerSet) {
    TicTacToeBoard board(2, 2, 4, 99);
    EXPECT_EQ(board.At(0, 0).owner, 99);
    EXPECT_TRUE(board.Place(0, 0, 3).placed);
    EXPECT_EQ(board.At(0, 0).owner, 3);
    // With two seats, 0 is a seat's own number, so it can't also mean an empty cell.
    EXPECT_THROW(TicTacToeBoard(2, 2, 2, 0), std::invalid_argument);
}

// The bot.

struct BotCase {
    const char* name;
    std::vector<std::string> board;
    int difficulty;
    // The exact set: each draw must be in it, and each of its cells must be drawn at least once.
    std::vector<Tile> allowed;
};

class TicTacToeBotChoice : public ::testing::TestWithParam<BotCase> {};

TEST_P(TicTacToeBotChoice, StaysWithinItsCandidatesOverSeeds) {
    const BotCase& c = GetParam();
    const TicTacToeBoard board = TicTacToeBoard::FromStrings(c.board, 2);
    std::set<std::pair<int, int>> seen;
    // Many seeds are needed because the bot picks at random among equal cells; one draw would show
    // only one of them.
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        engine::XorShift32 rng(SpreadSeed(seed));
        const auto tile = T::TicTacToeBot::ChooseCell(board, 0, c.difficulty, rng);
        // Stops the test if no cell was chosen, since the lines below read through the result.
        ASSERT_TRUE(tile);
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), *tile), c.allowed.end())
            << tile->row << "," << tile->column;
        seen.insert({tile->row, tile->column});
    }
    EXPECT_EQ(seen.size(), c.allowed.size()) << "every candidate is drawn over the seeds";
}

// Difficulty 2 counts own neighbours: with pieces in two opposite corners only the centre touches
// both. Difficulty 3 looks for the longest line: in HardLongestLine, (0,2) makes three across and
// (1,0) three down, while other cells reach two at most. With no own piece near, difficulty 2
// draws from the free cells as difficulty 1 does.
INSTANTIATE_TEST_SUITE_P(
    Difficulties, TicTacToeBotChoice,
    ::testing::Values(
        BotCase{"EasyAnyFree", {"0.1", "1.."}, 1, {{0, 1}, {1, 1}, {1, 2}}},
        BotCase{"MediumMostOwnNeighbours", {"0..", "...", "..0"}, 2, {{1, 1}}},
        BotCase{"MediumCountsScoredPiecesToo", {"A..", "...", "..."}, 2, {{0, 1}, {1, 0}, {1, 1}}},
        BotCase{"MediumFallsBackToEasy", {"1..", "...", "..."}, 2,
                {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}},
        BotCase{"HardLongestLine", {"00..", "....", "0..."}, 3, {{0, 2}, {1, 0}}},
        // Beside the scored pair (0,2) makes no line; the unscored piece gives lines of two.
        BotCase{"HardIgnoresScoredPieces", {"AA.", "...", "0.."}, 3, {{1, 0}, {1, 1}, {2, 1}}},
        BotCase{"UnknownDifficultyPlaysEasy", {"01", "1."}, 7, {{1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TicTacToeBot, NoCellOnAFullBoard) {
    const TicTacToeBoard board = TicTacToeBoard::FromStrings({"01", "10"}, 2);
    engine::XorShift32 rng(1);
    // A full board gives an empty result, so callers must test it before reading a cell.
    EXPECT_FALSE(T::TicTacToeBot::ChooseCell(board, 0, 3, rng));
}

TEST(TicTacToeBot, SameSeedSameChoice) {
    // An empty board offers 25 free cells, so two equal picks are unlikely to be chance.
    const TicTacToeBoard board(5, 5, 2);
    engine::XorShift32 a(42), b(42);
    EXPECT_EQ(T::TicTacToeBot::ChooseCell(board, 0, 1, a), T::TicTacToeBot::ChooseCell(board, 0, 1, b));
}

} // namespace
