/*
 * Keeps the state of a board of boxes and applies walls to it. Drawn walls are flags in two
 * arrays, each box carries a count of its drawn walls, and Mark changes flags, counts and the
 * placed total together. Draw adds winners and scores on top of Mark, while DrawSilent and the
 * starting fill leave ownership alone. FromStrings and ToStrings convert a position from and to
 * text.
 */
#include "games/table/squares/SquaresBoard.h"

#include <stdexcept>

namespace Quorrel::Frolix::Games::Squares {

SquaresBoard::SquaresBoard(int rows, int columns, int seats, int noOwner)
    : _rows(rows), _columns(columns), _noOwner(noOwner) {
    // Four seats at most, so an owner fits one character '0' to '3' in the text form.
    if (rows <= 0 || columns <= 0 || seats <= 0 || seats > 4)
        throw std::invalid_argument("SquaresBoard: bad size or seat count");
    // A box is free when its owner equals this value, so it must differ from every possible seat
    // index.
    if (noOwner >= 0 && noOwner <= 3)
        throw std::invalid_argument("SquaresBoard: no-owner value is a seat index");
    _boxes.assign(std::size_t(rows * columns), Section{noOwner, 0});
    // Both wall arrays share one size so that WallIndex serves either: 5 x 7 boxes give 6 x 8 = 48
    // cells each. Cells that match no wall, such as left walls in the extra row, stay 0 because
    // Mark refuses them.
    _left.assign(std::size_t((rows + 1) * (columns + 1)), 0);
    _top.assign(_left.size(), 0);
    _scores.assign(std::size_t(seats), 0);
}

SquaresBoard SquaresBoard::FromStrings(const std::vector<std::string>& lines, int seats, int noOwner) {
    if (lines.size() < 3 || lines.size() % 2 == 0 || lines[0].size() < 3 || lines[0].size() % 2 == 0)
        throw std::invalid_argument("SquaresBoard: bad picture size");
    // Integer division drops the closing border: 11 lines of 15 characters give 5 rows and 7
    // columns.
    const int rows = int(lines.size() / 2);
    const int columns = int(lines[0].size() / 2);
    SquaresBoard board(rows, columns, seats, noOwner);
    for (std::size_t y = 0; y < lines.size(); ++y) {
        if (lines[y].size() != lines[0].size())
            throw std::invalid_argument("SquaresBoard: ragged picture");
        for (std::size_t x = 0; x < lines[y].size(); ++x) {
            const char ch = lines[y][x];
            // Halving gives the row and column, and parity gives the kind: y = 3, x = 4 is left
            // wall (1, 2). A character that does not fit its place is ignored, leaving that wall
            // undrawn or that box unowned.
            const int r = int(y / 2);
            const int c = int(x / 2);
            if (y % 2 == 0 && x % 2 == 1 && ch == '-')
                board.Mark({r, c, false});
            else if (y % 2 == 1 && x % 2 == 0 && ch == '|')
                board.Mark({r, c, true});
            else if (y % 2 == 1 && x % 2 == 1 && ch >= '0' && ch <= '3') {
                if (ch - '0' >= seats)
                    throw std::invalid_argument("SquaresBoard: box of a missing seat");
                board.Box(r, c).owner = ch - '0';
                ++board._scores[std::size_t(ch - '0')];
            }
        }
    }
    // Waits for the whole picture, since a box's bottom wall is on the line after its owner. A box
    // with four walls and no owner is accepted.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (board.At(r, c).owner != noOwner && board.At(r, c).around != 4)
                throw std::invalid_argument("SquaresBoard: an owned box is not closed");
    return board;
}

std::vector<std::string> SquaresBoard::ToStrings() const {
    std::vector<std::string> out;
    for (int y = 0; y <= 2 * _rows; ++y) {
        std::string line;
        for (int x = 0; x <= 2 * _columns; ++x) {
            const int r = y / 2;
            const int c = x / 2;
            if (y % 2 == 0 && x % 2 == 0)
                line += '+';
            else if (y % 2 == 0)
                line += IsDrawn({r, c, false}) ? '-' : ' ';
            else if (x % 2 == 0)
                line += IsDrawn({r, c, true}) ? '|' : ' ';
            else
                line += At(r, c).owner == _noOwner ? ' ' : char('0' + At(r, c).owner);
        }
        out.push_back(line);
    }
    return out;
}

bool SquaresBoard::IsBox(int row, int column) const {
    return row >= 0 && row < _rows && column >= 0 && column < _columns;
}

const Section& SquaresBoard::At(int row, int column) const {
    return _boxes.at(std::size_t(row * _columns + column));
}

bool SquaresBoard::Exists(Wall w) const {
    if (w.isVertical)
        return w.row >= 0 && w.row < _rows && w.column >= 0 && w.column <= _columns;
    return w.row >= 0 && w.row <= _rows && w.column >= 0 && w.column < _columns;
}

bool SquaresBoard::IsDrawn(Wall w) const {
    // Exists must come first: with 7 columns, left wall (1, -1) would index 1 * 8 - 1 = 7, the
    // cell of left wall (0, 7).
    return Exists(w) && (w.isVertical ? _left : _top)[WallIndex(w)] != 0;
}

Wall SquaresBoard::WallAt(Tile box, Side side) {
    switch (side) {
    case Side::Left: return {box.row, box.column, true};
    case Side::Right: return {box.row, box.column + 1, true};
    case Side::Top: return {box.row, box.column, false};
    case Side::Bottom: return {box.row + 1, box.column, false};
    case Side::NumOf: break;
    }
    throw std::invalid_argument("SquaresBoard: unexpected side");
}

std::vector<Tile> SquaresBoard::BoxesOf(Wall w) const {
    std::vector<Tile> out;
    const Tile a = {w.row, w.column};
    // The second candidate lies left of a left wall or above a top wall. Walls on the border keep
    // one box: with 7 columns, left wall (2, 7) drops (2, 7) and keeps (2, 6).
    const Tile b = w.isVertical ? Tile{w.row, w.column - 1} : Tile{w.row - 1, w.column};
    for (const Tile t : {a, b})
        if (IsBox(t.row, t.column))
            out.push_back(t);
    return out;
}

std::vector<Side> SquaresBoard::OpenSides(Tile box) const {
    std::vector<Side> out;
    for (const Side s : {Side::Left, Side::Right, Side::Top, Side::Bottom})
        if (!IsDrawn(WallAt(box, s)))
            out.push_back(s);
    return out;
}

// Refusing a wall that is already drawn keeps each box's count at 4 or less and lets the placed
// total reach the number of placeable walls exactly when the last one is drawn.
bool SquaresBoard::Mark(Wall w) {
    if (!Exists(w) || IsDrawn(w))
        return false;
    (w.isVertical ? _left : _top)[WallIndex(w)] = 1;
    ++_placed;
    for (const Tile t : BoxesOf(w))
        ++Box(t.row, t.column).around;
    return true;
}

SquaresBoard::DrawResult SquaresBoard::Draw(Wall wall, int seat) {
    DrawResult result;
    // The seat is tested before Mark runs, so a bad seat leaves the board unchanged.
    if (seat < 0 || seat >= Seats() || !Mark(wall))
        return result;
    result.drawn = true;
    for (const Tile t : BoxesOf(wall)) {
        Section& box = Box(t.row, t.column);
        // Mark has already raised the counts, so 4 means this wall closed the box. A wall between
        // two boxes with three walls each wins both.
        if (box.around == 4 && box.owner == _noOwner) {
            box.owner = seat;
            ++_scores[std::size_t(seat)];
            result.closed.push_back(t);
        }
    }
    return result;
}

bool SquaresBoard::DrawSilent(Wall wall) {
    return Mark(wall);
}

bool SquaresBoard::WillCreateATileWith3Walls(Wall wall) const {
    for (const Tile t : BoxesOf(wall))
        if (At(t.row, t.column).around >= 2)
            return true;
    return false;
}

std::vector<Wall> SquaresBoard::SafeWalls() const {
    std::vector<Wall> out;
    for (int r = 0; r <= _rows; ++r)
        for (int c = 0; c <= _columns; ++c)
            for (const bool vertical : {true, false}) {
                const Wall w{r, c, vertical};
                if (Exists(w) && !IsDrawn(w) && !WillCreateATileWith3Walls(w))
                    out.push_back(w);
            }
    return out;
}

int SquaresBoard::PopulateFieldWithSomeWalls(float density, engine::XorShift32& rng) {
    // The fraction is cut off: 0.6 on 5 x 7 boxes asks for 21 walls.
    const int n = int(density * float(_rows * _columns));
    int drawn = 0;
    for (int i = 0; i < n; ++i) {
        // Rebuilt on every pass, because each drawn wall can make its neighbours unsafe. No box
        // therefore gets a third wall here.
        const std::vector<Wall> safe = SafeWalls();
        if (safe.empty())
            continue;
        DrawSilent(safe[std::size_t(rng.Range(0, int(safe.size())))]);
        ++drawn;
    }
    return drawn;
}

} // namespace Quorrel::Frolix::Games::Squares
