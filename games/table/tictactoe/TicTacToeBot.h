#pragma once
// The TicTacToe bot's choice of a cell, by difficulty (Easy 1, Medium 2, Hard 3).
#include <optional>

#include "engine/base/XorShift32.h"
#include "games/table/tictactoe/TicTacToeBoard.h"

namespace Quorrel::Frolix::Games::TicTacToe::TicTacToeBot {

// Easy: any free cell. Medium: a free cell with the most own pieces around it (Easy when none
// has one). Hard: a free cell where the seat's line would be longest. An unknown difficulty is
// logged and plays Easy, so the turn never stalls. None only when the board is full.
std::optional<Tile> ChooseCell(const TicTacToeBoard& board, int seat, int difficulty, engine::XorShift32& rng);

// The helpers, for tests: free cells with the most own neighbours (none when no free cell has
// one), and free cells where the seat's line through the cell would be longest.
std::vector<Tile> TilesWithMostOwnNeighbours(const TicTacToeBoard& board, int seat);
std::vector<Tile> TilesWithLongestLine(const TicTacToeBoard& board, int seat);

} // namespace Quorrel::Frolix::Games::TicTacToe::TicTacToeBot
