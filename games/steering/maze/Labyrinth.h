#pragma once
// The maze of one seat's quadrant: a grid of open and wall cells, carved once by a depth-first
// backtracker, mirrored into the other three quadrants so that every seat runs the same maze,
// opened towards the centre and the neighbouring quadrants, and walked by a random depth-first
// search that the bot follows. Plain data: no scene or physics type.
//
// Rooms stand where both coordinates are odd (below the last two columns and rows); carving
// opens the wall between two rooms. Pillars (both even), column 0, row 0 and the last two
// columns and rows are never carved. The mirror keeps rooms on rooms only for even sizes, and
// the random openings need sizes of at least 12.
#include <array>
#include <cstdint>
#include <vector>

#include "core/Players.h"
#include "engine/base/SystemRandom.h"

namespace Quorrel::Frolix::Games::Maze {

using General::Enums::Players;

// A labyrinth's generator seeds, drawn on the main thread before any work leaves it, so a seeded
// run carves and walks the same mazes whichever thread builds them.
struct LabyrinthSeeds {
    std::uint32_t rnd = 1;         // carving and the bot's walks
    std::uint32_t horizontal = 1;  // the search for the horizontal opening
    std::uint32_t vertical = 1;    // and the vertical one
    static LabyrinthSeeds Fresh();
};

class Labyrinth {
public:
    struct Cell {
        int X = 0;
        int Y = 0;
        bool _isCell = false;     // open: a room or a carved passage
        bool _isVisited = false;  // by the generator or the solver
    };
    using Seeds = LabyrinthSeeds;
    // The smallest size whose random openings have room.
    static constexpr int MinSize = 12;
    static bool SizeIsValid(int width, int height);

    // A start or finish coordinate of -1 takes the defaults (1, 1) and (width - 3, height - 3).
    Labyrinth(int width, int height, int startX, int startY, int finishX, int finishY, Seeds seeds = {});

    // Carves from the start, then swaps start and finish: the walker starts where carving ended
    // its first argument's pair.
    void CreateMaze();
    // This labyrinth becomes a mirror image of `source` (interior cells mirrored, borders kept).
    void Reverse(const Labyrinth& source, bool horizontal, bool vertical);
    // Opens this copy towards the centre and its neighbouring quadrants.
    void ApplyPlayer(Players player);
    // A fresh random depth-first walk from start to finish into Full().
    void SolveMaze();
    // How many of the four direct neighbours are open; 0 < x < width - 1, 0 < y < height - 1.
    int GetNeighbourCells(int x, int y) const;

    // Sets one cell open or closed (hand-made grids).
    void SetOpen(int x, int y, bool open) {
        if (Inside(x, y)) Mutable(x, y)._isCell = open;
    }

    int Width() const { return _width; }
    int Height() const { return _height; }
    const Cell& At(int x, int y) const { return _cells[Index(x, y)]; }
    bool IsOpen(int x, int y) const { return Inside(x, y) && At(x, y)._isCell; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    const Cell& Start() const { return start; }
    const Cell& Finish() const { return finish; }
    int HorizontalCell() const { return _horizontalCell; }
    int VerticalCell() const { return _verticalCell; }
    // The bot's walk: the start, each cell stepped into, each cell left on a backtrack, the finish.
    const std::vector<Cell>& Full() const { return _full; }
    // The route from the finish back to the start.
    const std::vector<Cell>& Solve() const { return _solve; }

    // The four seat copies of one carved maze, in colour order, each opened for its seat.
    struct Set {
        std::vector<Labyrinth> copies;
        const Labyrinth& operator[](Players p) const { return copies[std::size_t(p)]; }
        Labyrinth& operator[](Players p) { return copies[std::size_t(p)]; }
    };
    // `seeds` in colour order; only Blue's copy is carved.
    static Set BuildSeatCopies(int width, int height, const std::array<Seeds, 4>& seeds);

private:
    std::size_t Index(int x, int y) const { return std::size_t(x) * std::size_t(_height) + std::size_t(y); }
    Cell& Mutable(int x, int y) { return _cells[Index(x, y)]; }
    void Open(int x, int y) {
        if (Inside(x, y)) Mutable(x, y)._isCell = true;
    }
    bool Candidate(int x, int y) const {
        return x > 0 && y > 0 && x < _width && y < _height && At(x, y)._isCell && !At(x, y)._isVisited;
    }
    void GetNeighbours(const Cell& cell);
    void GetNeighboursSolve(const Cell& cell);
    Cell ChooseNeighbour(const std::vector<Cell>& list);
    void RemoveWall(const Cell& first, const Cell& second);
    int CalcHorizontalCell() const;
    int CalcVerticalCell() const;

    std::vector<Cell> _cells;
    int _width = 0;
    int _height = 0;
    std::vector<Cell> _path;  // the generator's and the solver's stack
    std::vector<Cell> _full;
    std::vector<Cell> _solve;
    std::vector<Cell> _visited;
    std::vector<Cell> _neighbours;
    engine::SystemRandom rnd;
    Seeds _seeds;
    Cell start;
    Cell finish;
    int _horizontalCell = -1;
    int _verticalCell = -1;
};

} // namespace Quorrel::Frolix::Games::Maze
