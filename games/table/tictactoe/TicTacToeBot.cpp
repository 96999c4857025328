/*
 * Picks the bot's cell by filtering the free cells and drawing one of the remaining ones at
 * random. ChooseCell tries the filter for the difficulty and falls back to all free cells when
 * that filter returns none. The board is only read; the caller makes the move.
 */
#include "games/table/tictactoe/TicTacToeBot.h"

#include "engine/base/Log.h"

namespace Quorrel::Frolix::Games::TicTacToe::TicTacToeBot {

namespace {

std::optional<Tile> Pick(const std::vector<Tile>& tiles, engine::XorShift32& rng) {
    if (tiles.empty())
        return std::nullopt;
    return tiles[std::size_t(rng.Range(0, int(tiles.size())))];
}

} // namespace

std::vector<Tile> TilesWithMostOwnNeighbours(const TicTacToeBoard& board, int seat) {
    std::vector<Tile> best;
    // Starting at 1 keeps out cells with no own neighbour. Counts of 0, 1, 2 and 2 return just the
    // last two cells.
    int most = 1;
    for (const Tile& t : board.EmptyTiles()) {
        const int n = board.PiecesOfPlayerNear(t.row, t.column, seat);
        if (n > most) {
            most = n;
            best.clear();
        }
        if (n == most)
            best.push_back(t);
    }
    return best;
}

std::vector<Tile> TilesWithLongestLine(const TicTacToeBoard& board, int seat) {
    std::vector<Tile> best;
    // LineThrough gives at least 1, so with a free cell left the list is never empty; before the
    // seat has any pieces, all free cells tie.
    int longest = 0;
    for (const Tile& t : board.EmptyTiles()) {
        const int n = board.LineThrough(t.row, t.column, seat);
        if (n > longest) {
            longest = n;
            best.clear();
        }
        if (n == longest)
            best.push_back(t);
    }
    return best;
}

std::optional<Tile> ChooseCell(const TicTacToeBoard& board, int seat, int difficulty, engine::XorShift32& rng) {
    const std::vector<Tile> empty = board.EmptyTiles();
    if (empty.empty()) {
        engine::Log::Error("Tile for tap not found!");
        return std::nullopt;
    }
    if (difficulty < 1 || difficulty > 3) {
        engine::Log::Error("Tile for tap not found!");
        difficulty = 1;
    }
    if (difficulty == 3) {
        if (auto t = Pick(TilesWithLongestLine(board, seat), rng))
            return t;
    }
    if (difficulty >= 2) {
        if (auto t = Pick(TilesWithMostOwnNeighbours(board, seat), rng))
            return t;
    }
    // Reached by Easy, and by Medium when no free cell touches an own piece.
    return Pick(empty, rng);
}

} // namespace Quorrel::Frolix::Games::TicTacToe::TicTacToeBot
