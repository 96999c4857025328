#pragma once
// The labyrinth's wall generator as pure functions over the occupied cells: which cells may take
// a wall, how large a wall group a new wall would join, and whether that group keeps the
// labyrinth's shape (rows and columns of one or three walls, never two or four).
#include <functional>
#include <vector>

#include "games/arena/bombers/BombersGrid.h"

namespace Quorrel::Frolix::Games::Bomber::Labyrinth {

// Whether a cell holds something; a cell outside the grid is never asked.
using Occupied = std::function<bool(Cell)>;

// The cells between two pillars inside the border (x and y of different parity), x outer, y inner.
std::vector<Cell> Candidates(int width, int height);

// A breadth-first walk over the occupied cells from the (still empty) candidate: `chain` gets
// the candidate and every cell reached, a cell reached from two cells before its own turn twice;
// the count holds each cell once. The neighbours of each cell are tried in a fresh shuffle.
int CountChainBlocks(int width, int height, const Occupied& occupied, Cell candidate, std::vector<Cell>& chain);

// True when every x value and every y value occurs in the chain once or three times (duplicate
// entries counted).
bool IsTrueForm(const std::vector<Cell>& chain);

// One generator pass: each candidate in a shuffled order is tried with chance `randomBlocks`
// (`draw` gives a value in [0, 1]), kept when its group stays within `chainLimit` and keeps its
// form; `place` makes the wall, which `occupied` sees from then on. The walls, in order.
std::vector<Cell> Generate(int width, int height, float randomBlocks, int chainLimit, const Occupied& occupied,
                           const std::function<float()>& draw, const std::function<void(Cell)>& place);

} // namespace Quorrel::Frolix::Games::Bomber::Labyrinth
