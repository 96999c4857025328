#pragma once
// The TicTacToe board as plain data: who owns each cell, which pieces have scored, and the
// line rule (a new piece on a run of three to five unscored own pieces scores its length).
#include <string>
#include <vector>

namespace Quorrel::Frolix::Games::TicTacToe {

struct Tile {
    int row = 0;
    int column = 0;
    bool operator==(const Tile&) const = default;
};

struct Section {
    int owner = -1;      // seat index, or the board's no-owner value
    bool mached = false; // the piece has scored in a line and can join no other
};

class TicTacToeBoard {
public:
    static constexpr int kMinLine = 3;

    // noOwner must lie outside the seat indices 0..3.
    TicTacToeBoard(int rows, int columns, int seats, int noOwner = -1);

    // One string per row: '.' free, '0'..'3' an unscored piece of that seat, 'A'..'D' a scored one.
    static TicTacToeBoard FromStrings(const std::vector<std::string>& rows, int seats, int noOwner = -1);
    std::vector<std::string> ToStrings() const;

    int Rows() const { return _rows; }
    int Columns() const { return _columns; }
    int Seats() const { return int(_scores.size()); }
    int NoOwner() const { return _noOwner; }

    bool Inside(int row, int column) const;
    bool IsFree(int row, int column) const;
    const Section& At(int row, int column) const;
    // Inside the board, owned by owner and not yet scored.
    bool CanMatch(int row, int column, int owner) const;

    // The longest line of owner's unscored pieces through the cell (the cell itself counts
    // whatever it holds), 1 to 5 long; of equal lines the first of horizontal, vertical,
    // diagonal, other diagonal wins. goods, when given, receives that line's cells.
    int LineThrough(int row, int column, int owner, std::vector<Tile>* goods = nullptr) const;

    struct PlaceResult {
        bool placed = false;     // false: outside, or the cell holds a piece
        int points = 0;          // the scored line's length, 0 when none
        std::vector<Tile> line;  // the scored cells (used up), empty when none
    };
    // The move: seat puts a piece on a free cell and scores the line it completes.
    PlaceResult Place(int row, int column, int seat);

    int Score(int seat) const { return _scores.at(seat); }
    // Every cell holds a piece.
    bool GameEnded() const { return _placed == _rows * _columns; }

    std::vector<Tile> EmptyTiles() const;
    // Pieces of owner (scored or not) among the eight neighbours.
    int PiecesOfPlayerNear(int row, int column, int owner) const;

private:
    int _rows;
    int _columns;
    int _noOwner;
    int _placed = 0;
    std::vector<Section> _cells;
    std::vector<int> _scores;

    Section& Cell(int row, int column) { return _cells[std::size_t(row * _columns + column)]; }
};

} // namespace Quorrel::Frolix::Games::TicTacToe
