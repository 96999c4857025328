/*
 * Carves a maze on a grid, mirrors it into four copies and walks them. BuildSeatCopies keeps the
 * order the rest depends on: CreateMaze on Blue's copy, Reverse from it into the other three, and
 * only then ApplyPlayer on each, so no opening is mirrored. SolveMaze works on a finished copy and
 * reuses the path stack, the neighbour list and the visited flags of the carving. Carving and
 * walking draw from the copy's own rnd, so the order of calls decides the result.
 */
#include "games/steering/maze/Labyrinth.h"

#include <utility>

namespace Quorrel::Frolix::Games::Maze {

namespace {
int Sign(int v) { return (v > 0) - (v < 0); }
} // namespace

LabyrinthSeeds LabyrinthSeeds::Fresh() {
    LabyrinthSeeds seeds;
    seeds.rnd = engine::Random::FreshSeed();
    seeds.horizontal = engine::Random::FreshSeed();
    seeds.vertical = engine::Random::FreshSeed();
    return seeds;
}

bool Labyrinth::SizeIsValid(int width, int height) {
    // Mirroring maps x to width - 2 - x: at width 14 room column 1 lands on 11, but at 13 it would
    // land on 10, a pillar column.
    return width >= MinSize && height >= MinSize && width % 2 == 0 && height % 2 == 0;
}

Labyrinth::Labyrinth(int width, int height, int startX, int startY, int finishX, int finishY, Seeds seeds)
    : _width(width), _height(height), rnd(seeds.rnd), _seeds(seeds) {
    // A single -1 is enough to drop all four coordinates and take both default corners.
    if (startX == -1 || startY == -1 || finishX == -1 || finishY == -1) {
        start = {1, 1, true, true};
        finish = {width - 3, height - 3, true, true};
    } else {
        start = {startX, startY, true, true};
        finish = {finishX, finishY, true, true};
    }
    _cells.resize(std::size_t(width) * std::size_t(height));
    // At width 12 the room columns are 1, 3, 5, 7 and 9. Rooms are open from the start, so carving
    // only has to open the walls between them.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            Mutable(x, y) = {x, y, x % 2 == 1 && y % 2 == 1 && x < width - 1 && y < height - 1, false};
    _path.push_back(start);
    if (Inside(start.X, start.Y)) Mutable(start.X, start.Y) = start;
}

void Labyrinth::GetNeighbours(const Cell& t) {
    _neighbours.clear();
    // Steps of two go from room to room, over the wall that RemoveWall opens afterwards.
    const int around[4][2] = {{t.X, t.Y - 2}, {t.X + 2, t.Y}, {t.X, t.Y + 2}, {t.X - 2, t.Y}};
    for (const auto& c : around)
        if (Candidate(c[0], c[1])) _neighbours.push_back(At(c[0], c[1]));
}

void Labyrinth::GetNeighboursSolve(const Cell& t) {
    _neighbours.clear();
    const int around[4][2] = {{t.X, t.Y - 1}, {t.X + 1, t.Y}, {t.X, t.Y + 1}, {t.X - 1, t.Y}};
    for (const auto& c : around)
        if (Candidate(c[0], c[1])) _neighbours.push_back(At(c[0], c[1]));
}

Labyrinth::Cell Labyrinth::ChooseNeighbour(const std::vector<Cell>& list) {
    // The list must not be empty; both callers test _neighbours first.
    return list[std::size_t(rnd.Next(0, int(list.size())))];
}

void Labyrinth::RemoveWall(const Cell& first, const Cell& second) {
    // From (1, 1) to (3, 1) the signs are 1 and 0, so the wall is (2, 1).
    Cell& wall = Mutable(first.X + Sign(second.X - first.X), first.Y + Sign(second.Y - first.Y));
    wall._isCell = true;
    wall._isVisited = true;
}

void Labyrinth::CreateMaze() {
    if (Inside(start.X, start.Y)) Mutable(start.X, start.Y) = start;
    while (!_path.empty()) {
        const Cell top = _path.back();
        GetNeighbours(top);
        if (_neighbours.empty()) {
            // A dead end backs up to the room before it, which may still have an unvisited
            // neighbour; carving is over when even the start has none.
            _path.pop_back();
            continue;
        }
        Cell pick = ChooseNeighbour(_neighbours);
        RemoveWall(top, pick);
        Mutable(pick.X, pick.Y)._isVisited = true;
        pick._isVisited = true;
        _path.push_back(pick);
    }
    std::swap(start, finish);
    _horizontalCell = CalcHorizontalCell();
    _verticalCell = CalcVerticalCell();
}

// Both cells beside the horizontal openings (Blue's top edge, Red's bottom edge) mirror this
// copy's row h - 3, so that is the row that must be open there.
int Labyrinth::CalcHorizontalCell() const {
    // A generator of its own keeps these draws from shifting rnd, which later walks use. Ten
    // misses give -1, and ApplyPlayer then leaves the opening out.
    engine::SystemRandom draw(_seeds.horizontal);
    for (int i = 0; i < 10; ++i) {
        const int a = draw.Next(6, _width - 6);
        if (IsOpen(a, _height - 3)) return a;
    }
    return -1;
}

// Both cells beside the vertical openings (Green's right edge, Pink's left edge) mirror column 1.
int Labyrinth::CalcVerticalCell() const {
    engine::SystemRandom draw(_seeds.vertical);
    for (int i = 0; i < 10; ++i) {
        const int a = draw.Next(6, _height - 6);
        if (IsOpen(1, a)) return a;
    }
    return -1;
}

void Labyrinth::Reverse(const Labyrinth& source, bool horizontal, bool vertical) {
    for (int x = 0; x < _width; ++x)
        for (int y = 0; y < _height; ++y) {
            int sx = x, sy = y;
            // Border cells are copied in place. Inside, a horizontal mirror at width 20 fills
            // column 3 from source column 15.
            if (x > 0 && x < _width - 2 && y > 0 && y < _height - 2) {
                if (horizontal) sx = _width - 2 - x;
                if (vertical) sy = _height - 2 - y;
            }
            const Cell& from = source.At(sx, sy);
            Cell& to = Mutable(x, y);
            to._isCell = from._isCell;
            to._isVisited = from._isVisited;
        }
    std::swap(start, finish);
    _horizontalCell = source._horizontalCell;
    _verticalCell = source._verticalCell;
}

void Labyrinth::ApplyPlayer(Players player) {
    const int fx = finish.X, fy = finish.Y, w = _width, h = _height;
    switch (player) {
    case Players::Blue:
        Open(fx, fy + 1), Open(fx - 1, fy + 1), Open(fx - 1, fy);
        Open(w - 3, h - 2);
        if (_horizontalCell != -1) Open(_horizontalCell, h - 2);
        break;
    case Players::Green:
        Open(fx + 1, fy), Open(fx + 1, fy + 1), Open(fx, fy + 1);
        Open(w - 2, 1);
        if (_verticalCell != -1) Open(w - 2, _verticalCell);
        break;
    case Players::Red:
        Open(fx + 1, fy), Open(fx + 1, fy - 1), Open(fx, fy - 1);
        Open(1, 0);
        // Red's columns run against Blue's: at width 20 an opening at Blue's column 7 is Red's 18
        // - 7 = 11.
        if (_horizontalCell != -1) Open(w - 2 - _horizontalCell, 0);
        break;
    case Players::Pink:
        Open(fx - 1, fy), Open(fx - 1, fy - 1), Open(fx, fy - 1);
        Open(0, h - 3);
        if (_verticalCell != -1) Open(0, h - 2 - _verticalCell);
        break;
    }
}

void Labyrinth::SolveMaze() {
    // Carving left rooms and passages marked as visited, and Candidate would refuse them all.
    for (auto& cell : _cells)
        if (cell._isCell) cell._isVisited = false;
    _path.clear();
    _path.push_back(start);
    _full.clear();
    _full.push_back(start);
    _solve.clear();
    _visited.clear();
    while (!_path.empty()) {
        const Cell top = _path.back();
        if (top.X == finish.X && top.Y == finish.Y) {
            while (!_path.empty()) {
                _solve.push_back(_path.back());
                _path.pop_back();
            }
            return;
        }
        // Candidate refuses column 0 and row 0, so the walk does not step into openings made
        // there, while those in column w - 2 or row h - 2 can be entered.
        GetNeighboursSolve(top);
        if (!_neighbours.empty()) {
            Cell pick = ChooseNeighbour(_neighbours);
            Mutable(pick.X, pick.Y)._isVisited = true;
            pick._isVisited = true;
            _path.push_back(pick);
            _full.push_back(pick);
            _visited.push_back(pick);
        } else {
            _full.push_back(top);
            _path.pop_back();
        }
    }
}

int Labyrinth::GetNeighbourCells(int x, int y) const {
    return IsOpen(x + 1, y) + IsOpen(x, y - 1) + IsOpen(x, y + 1) + IsOpen(x - 1, y);
}

Labyrinth::Set Labyrinth::BuildSeatCopies(int w, int h, const std::array<Seeds, 4>& seeds) {
    Set set;
    set.copies.reserve(4);
    // Each copy is given its corner at the centre as the start. CreateMaze and Reverse swap the
    // ends, so the walk begins at the outer corner and finishes at the centre.
    set.copies.emplace_back(w, h, 1, h - 3, w - 3, 1, seeds[0]);
    set.copies[0].CreateMaze();
    set.copies.emplace_back(w, h, w - 3, h - 3, 1, 1, seeds[1]);
    set.copies[1].Reverse(set.copies[0], true, false);
    set.copies.emplace_back(w, h, w - 3, 1, 1, h - 3, seeds[2]);
    set.copies[2].Reverse(set.copies[0], true, true);
    set.copies.emplace_back(w, h, 1, 1, w - 3, h - 3, seeds[3]);
    set.copies[3].Reverse(set.copies[0], false, true);
    for (Players p : General::Enums::AllPlayers) set[p].ApplyPlayer(p);
    return set;
}

} // namespace Quorrel::Frolix::Games::Maze
