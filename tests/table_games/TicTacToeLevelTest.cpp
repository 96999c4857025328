// TicTacToe as played: pieces placed by taps on the cells, the turn delay, a line scored through
// the level, and the symbols, scales and tints that follow the place in the turn order.
#include <string>

#include "TableFixture.h"
#include "core/Global.h"
#include "engine/core/GameObject.h"
#include "games/table/tictactoe/TicTacToe.h"

using namespace table_test;
using Games::TicTacToe::TicTacToe;

namespace {

// Plays the built level through touches and compares the board, the piece objects and the seats'
// scores. Each test seats its players first, then calls Load, which builds the scene, lets the
// level start and begins the game. TapCell then waits out the turn delay before touching, so
// successive calls play successive turns.
class TicTacToeLevelTest : public TableTest {
protected:
    // Seats must be added before this, since the frame run here is the one in which the level
    // starts. Returns null if the scene gave no TicTacToe level.
    TicTacToe* Load() {
        LoadScene("TicTacToe", &Games::TicTacToe::BuildTicTacToe);
        Frame();
        auto* level = dynamic_cast<TicTacToe*>(Games::Level::Existing());
        if (level) level->StartGame();
        return level;
    }
    // A person's tap on a cell once the turn delay has run; true when a piece was placed.
    bool TapCell(TicTacToe* level, int row, int column) {
        // The two extra frames keep rounding from leaving the tap just inside the delay.
        Run(level->constants.tapDelay + 2.0 / 60);
        // Comparing before and after tells a refused tap from a placed piece: a cell that was
        // already taken gives false.
        const bool free = level->Board()->IsFree(row, column);
        level->Touch(level->CellPosition(row, column));
        return free && !level->Board()->IsFree(row, column);
    }
};

TEST_F(TicTacToeLevelTest, TheSceneBuildsASevenBySevenBoard) {
    Seat(Players::Blue, false);
    auto* level = Load();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->DataError().empty());
    ASSERT_NE(level->Board(), nullptr);
    EXPECT_EQ(level->Board()->Rows(), 7);
    EXPECT_EQ(level->Board()->Columns(), 7);
    ASSERT_NE(level->Squad(6, 6), nullptr);
    EXPECT_EQ(level->Squad(2, 3)->gameObject().Name(), "Squad row2-3");
    // Index 3 is the middle of seven, so it sits at x = 0.
    EXPECT_NEAR(level->Squad(3, 3)->transform().position().x, 0, 1e-4);
    EXPECT_GT(level->Squad(0, 0)->transform().position().y, level->Squad(1, 0)->transform().position().y);
}

TEST_F(TicTacToeLevelTest, ATapPlacesThePieceAndPassesTheTurnAfterTheDelay) {
    Seat(Players::Blue, false);
    Seat(Players::Red, false);
    auto* level = Load();
    // Touches directly, without TapCell's wait, to land inside the delay.
    level->Touch(level->CellPosition(0, 0));
    EXPECT_TRUE(level->Board()->IsFree(0, 0)) << "during the turn delay";

    ASSERT_TRUE(TapCell(level, 0, 0));
    auto* piece = level->Piece(0, 0);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->gameObject().Name(), "TicTacToe_0 row0-column0");
    EXPECT_EQ(level->Current(), 0) << "the turn passes only after the delay";
    // The tap is refused, but the wait inside TapCell outlasts the delay, so the turn has passed
    // to seat 1 by the next check.
    EXPECT_FALSE(TapCell(level, 0, 0)) << "an occupied cell";
    EXPECT_EQ(level->Current(), 1);
    EXPECT_FALSE(TapCell(level, 0, 0)) << "still occupied, the turn stays";
    EXPECT_EQ(level->Current(), 1);
    level->Touch({0, 30});  // off the board
    EXPECT_EQ(level->Current(), 1);
    ASSERT_TRUE(TapCell(level, 5, 5));
    EXPECT_EQ(level->Piece(5, 5)->gameObject().Name(), "TicTacToe_1 row5-column5");
    Run(0.5);
    EXPECT_NEAR(level->Piece(5, 5)->color.a, 1, 1e-3) << "faded in";
}

TEST_F(TicTacToeLevelTest, ALineOfThreeScoresAndTintsItsCells) {
    Seat(Players::Blue, false);
    auto* level = Load();
    ASSERT_TRUE(TapCell(level, 3, 1));
    // Columns 1 and 3 leave a gap, so nothing scores until column 2 joins them. With a single
    // seat, each turn is Blue's.
    ASSERT_TRUE(TapCell(level, 3, 3));
    EXPECT_EQ(level->SeatAt(0).score, 0);
    ASSERT_TRUE(TapCell(level, 3, 2));
    EXPECT_EQ(level->SeatAt(0).score, 3);
    // Gives the tint time to settle before the colours are compared.
    Run(0.3);
    const auto tint = level->constants.colors[0];
    for (int c = 1; c <= 3; ++c) {
        EXPECT_TRUE(level->Board()->At(3, c).mached);
        EXPECT_NEAR(level->Squad(3, c)->color.g, tint.g, 1e-3);
    }
    // The cell next to the line must keep a different colour.
    EXPECT_NE(level->Squad(3, 4)->color.g, tint.g);
}

TEST_F(TicTacToeLevelTest, TheFourthSeatUsesTheFourthSymbolWhateverItsColour) {
    // Seats sorted by colour: Pink is the fourth in the turn order.
    for (Players p : {Players::Blue, Players::Green, Players::Red, Players::Pink}) Seat(p, false);
    auto* level = Load();
    // Columns 0, 2, 4 and 6 take one tap per seat, so the piece in column 6 is the fourth seat's.
    for (int seat = 0; seat < 4; ++seat) ASSERT_TRUE(TapCell(level, 0, seat * 2));
    auto* fourth = level->Piece(0, 6);
    ASSERT_NE(fourth, nullptr);
    // Symbol and scale follow the turn place, index 3, while the tint follows the player's colour.
    EXPECT_EQ(fourth->spriteName(), level->constants.sprites[3]);
    EXPECT_NEAR(fourth->transform().localScale().x, level->constants.scales[3], 1e-4);
    const auto pink = General::Enums::Global::ColorOf(Players::Pink);
    EXPECT_NEAR(fourth->color.r, pink.r, 1e-3);
    EXPECT_NEAR(fourth->color.b, pink.b, 1e-3);
}

TEST_F(TicTacToeLevelTest, AFullBoardEndsPlayAndRanksByPoints) {
    Seat(Players::Blue, false);
    Seat(Players::Red, false);
    auto* level = Load();
    // The seats alternate over 49 cells in reading order, and each tap must place a piece, so play
    // may not end early.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) ASSERT_TRUE(TapCell(level, r, c)) << r << "," << c;
    EXPECT_TRUE(level->IsEnded());
    const int blue = level->SeatAt(0).score, red = level->SeatAt(1).score;
    EXPECT_GT(blue + red, 0);
    const auto& game = level->GetGame();
    // The ranks are checked only when the scores differ; a tie is left open here.
    if (blue != red) {
        EXPECT_EQ(game.FindPlayer(blue > red ? Players::Blue : Players::Red)->rank, 0);
        EXPECT_EQ(game.FindPlayer(blue > red ? Players::Red : Players::Blue)->rank, 1);
    }
    EXPECT_NE(game.FindPlayer(Players::Blue)->result.find(std::to_string(blue)), std::string::npos);
    EXPECT_NE(game.FindPlayer(Players::Red)->result.find(std::to_string(red)), std::string::npos);
}

} // namespace
