/*
 * Holds the cells, the scores and a count of placed pieces, and applies the scoring rule. Place is
 * the one move: it checks the cell with IsFree, takes it, asks LineThrough for the best line and
 * marks that line as used. Pieces are never removed, and _placed must equal the number of owned
 * cells, because GameEnded compares only that counter with the board's size.
 */
#include "games/table/tictactoe/TicTacToeBoard.h"

#include <stdexcept>

namespace Quorrel::Frolix::Games::TicTacToe {

TicTacToeBoard::TicTacToeBoard(int rows, int columns, int seats, int noOwner)
    : _rows(rows), _columns(columns), _noOwner(noOwner) {
    if (rows <= 0 || columns <= 0 || seats <= 0 || seats > 4)
        throw std::invalid_argument("TicTacToeBoard: bad size or seat count");
    // All of 0 to 3 is refused even with fewer seats, so the free value never depends on the seat
    // count.
    if (noOwner >= 0 && noOwner <= 3)
        throw std::invalid_argument("TicTacToeBoard: no-owner value is a seat index");
    _cells.assign(std::size_t(rows * columns), Section{noOwner, false});
    _scores.assign(std::size_t(seats), 0);
}

TicTacToeBoard TicTacToeBoard::FromStrings(const std::vector<std::string>& rows, int seats, int noOwner) {
    if (rows.empty())
        throw std::invalid_argument("TicTacToeBoard: empty board");
    // The first row sets the width; if it is empty, the constructor throws.
    TicTacToeBoard board(int(rows.size()), int(rows[0].size()), seats, noOwner);
    for (int r = 0; r < board._rows; ++r) {
        if (int(rows[std::size_t(r)].size()) != board._columns)
            throw std::invalid_argument("TicTacToeBoard: ragged rows");
        for (int c = 0; c < board._columns; ++c) {
            const char ch = rows[std::size_t(r)][std::size_t(c)];
            Section& s = board.Cell(r, c);
            if (ch == '.')
                continue;
            if (ch >= '0' && ch <= '3') {
                s.owner = ch - '0';
            } else if (ch >= 'A' && ch <= 'D') {
                // 'C' becomes seat 2 with its piece already scored. The scores themselves stay 0,
                // since text holds no points.
                s.owner = ch - 'A';
                s.mached = true;
            } else {
                throw std::invalid_argument("TicTacToeBoard: bad cell character");
            }
            if (s.owner >= seats)
                throw std::invalid_argument("TicTacToeBoard: piece of a missing seat");
            // Keeps the counter right for GameEnded, so a board read in full is already ended.
            ++board._placed;
        }
    }
    return board;
}

std::vector<std::string> TicTacToeBoard::ToStrings() const {
    std::vector<std::string> out;
    for (int r = 0; r < _rows; ++r) {
        std::string line;
        for (int c = 0; c < _columns; ++c) {
            const Section& s = At(r, c);
            // Free cells are handled first because the sum below is only valid for a seat index:
            // seat 2 gives '2', or 'C' once scored.
            if (s.owner == _noOwner)
                line += '.';
            else
                line += char((s.mached ? 'A' : '0') + s.owner);
        }
        out.push_back(line);
    }
    return out;
}

bool TicTacToeBoard::Inside(int row, int column) const {
    return row >= 0 && row < _rows && column >= 0 && column < _columns;
}

bool TicTacToeBoard::IsFree(int row, int column) const {
    return Inside(row, column) && At(row, column).owner == _noOwner;
}

const Section& TicTacToeBoard::At(int row, int column) const {
    // at() catches only an index outside the whole vector; a column past the row's end reads the
    // next row, so callers check Inside first.
    return _cells.at(std::size_t(row * _columns + column));
}

bool TicTacToeBoard::CanMatch(int row, int column, int owner) const {
    if (!Inside(row, column))
        return false;
    const Section& s = At(row, column);
    return s.owner == owner && !s.mached;
}

int TicTacToeBoard::LineThrough(int row, int column, int owner, std::vector<Tile>* goods) const {
    // Horizontal, vertical, diagonal, other diagonal; each walked first one way, then the other.
    static constexpr int kDirs[4][2] = {{0, -1}, {-1, 0}, {-1, -1}, {1, -1}};
    std::vector<Tile> best;
    for (const auto& d : kDirs) {
        // The line starts with the cell itself, unchecked, so the bot can ask about a free cell
        // without placing anything.
        std::vector<Tile> line{{row, column}};
        for (int sense : {1, -1}) {
            // Two steps each way cap the line at five: own pieces in columns 1, 2, 4 and 5 with
            // the cell at 3 give 5. A gap ends only the current way.
            for (int step = 1; step <= 2; ++step) {
                const int r = row + d[0] * step * sense;
                const int c = column + d[1] * step * sense;
                if (!CanMatch(r, c, owner))
                    break;
                line.push_back({r, c});
            }
        }
        // Strictly longer, so the earlier direction keeps a tie.
        if (line.size() > best.size())
            best = std::move(line);
    }
    if (goods)
        *goods = best;
    return int(best.size());
}

TicTacToeBoard::PlaceResult TicTacToeBoard::Place(int row, int column, int seat) {
    PlaceResult result;
    if (!IsFree(row, column) || seat < 0 || seat >= Seats())
        return result;
    Cell(row, column).owner = seat;
    ++_placed;
    result.placed = true;
    std::vector<Tile> goods;
    const int n = LineThrough(row, column, seat, &goods);
    // Only one line scores: a piece that completes a row of three and a column of three earns 3,
    // and the column's other two pieces stay unscored for later lines.
    if (n >= kMinLine) {
        for (const Tile& t : goods)
            Cell(t.row, t.column).mached = true;
        _scores[std::size_t(seat)] += n;
        result.points = n;
        result.line = std::move(goods);
    }
    return result;
}

std::vector<Tile> TicTacToeBoard::EmptyTiles() const {
    std::vector<Tile> out;
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _columns; ++c)
            if (At(r, c).owner == _noOwner)
                out.push_back({r, c});
    return out;
}

int TicTacToeBoard::PiecesOfPlayerNear(int row, int column, int owner) const {
    int n = 0;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if ((dr || dc) && Inside(row + dr, column + dc) && At(row + dr, column + dc).owner == owner)
                ++n;
    return n;
}

} // namespace Quorrel::Frolix::Games::TicTacToe
