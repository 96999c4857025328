#pragma once
// The Squares board as plain data: boxes, their walls and owners. The left wall of box (r, c)
// is left (r, c) and its right wall left (r, c + 1); its top wall is top (r, c) and its bottom
// wall top (r + 1, c). Left walls exist for rows 0..rows-1 and columns 0..columns, top walls
// for rows 0..rows and columns 0..columns-1.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/XorShift32.h"

namespace Quorrel::Frolix::Games::Squares {

struct Tile {
    int row = 0;
    int column = 0;
    bool operator==(const Tile&) const = default;
};

struct Wall {
    int row = 0;
    int column = 0;
    bool isVertical = false; // true: a left wall; false: a top wall
    bool operator==(const Wall&) const = default;
};

enum class Side { Left = 0, Right = 1, Top = 2, Bottom = 3, NumOf = 4 };

struct Section {
    int owner = -1; // seat index, or the board's no-owner value
    int around = 0; // walls drawn around the box, 0 to 4
};

class SquaresBoard {
public:
    SquaresBoard(int rows, int columns, int seats, int noOwner = -1);

    // 2 x rows + 1 lines of 2 x columns + 1 characters: corners '+', a drawn top wall '-' and a
    // drawn left wall '|' (' ' when not drawn), and inside each box ' ' or its owner '0'..'3'.
    //   "+-+ +"
    //   "|0| |"
    //   "+-+-+"
    static SquaresBoard FromStrings(const std::vector<std::string>& lines, int seats, int noOwner = -1);
    std::vector<std::string> ToStrings() const;

    int Rows() const { return _rows; }
    int Columns() const { return _columns; }
    int Seats() const { return int(_scores.size()); }
    int NoOwner() const { return _noOwner; }

    bool IsBox(int row, int column) const;
    const Section& At(int row, int column) const;
    bool Exists(Wall wall) const;
    bool IsDrawn(Wall wall) const;
    // The wall on a side of a box.
    static Wall WallAt(Tile box, Side side);
    // The boxes on both sides of a wall that lie on the board.
    std::vector<Tile> BoxesOf(Wall wall) const;
    // Sides not drawn, in the order left, right, top, bottom.
    std::vector<Side> OpenSides(Tile box) const;

    struct DrawResult {
        bool drawn = false;         // false: no such wall, or already drawn
        std::vector<Tile> closed;   // boxes won by this wall (0, 1 or 2)
        bool bonus() const { return !closed.empty(); } // one bonus turn, however many boxes
    };
    // The move of seat: draws the wall and wins every box it closes.
    DrawResult Draw(Wall wall, int seat);
    // A starting wall: drawn, wins nothing.
    bool DrawSilent(Wall wall);

    // A box on either side of the wall already has two walls or more.
    bool WillCreateATileWith3Walls(Wall wall) const;
    // Undrawn walls whose boxes have at most one wall each, row by row, left before top.
    std::vector<Wall> SafeWalls() const;
    // Draws floor(density x rows x columns) safe walls silently, fewer when none is left;
    // answers how many were drawn.
    int PopulateFieldWithSomeWalls(float density, engine::XorShift32& rng);

    int NumPlaceableWalls() const { return _rows + _columns + 2 * _rows * _columns; }
    int NumPlacedWalls() const { return _placed; }
    bool GameEnded() const { return _placed >= NumPlaceableWalls(); }
    int Score(int seat) const { return _scores.at(std::size_t(seat)); }

private:
    int _rows;
    int _columns;
    int _noOwner;
    int _placed = 0;
    std::vector<Section> _boxes;
    std::vector<char> _left; // (rows + 1) x (columns + 1), 1 drawn
    std::vector<char> _top;
    std::vector<int> _scores;

    std::size_t WallIndex(Wall w) const { return std::size_t(w.row * (_columns + 1) + w.column); }
    Section& Box(int row, int column) { return _boxes[std::size_t(row * _columns + column)]; }
    bool Mark(Wall wall);
};

} // namespace Quorrel::Frolix::Games::Squares
