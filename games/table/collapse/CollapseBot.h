#pragma once
// The Collapse bot's choice of a cell, by difficulty (Easy 1, Medium 2, Hard 3).
#include <optional>
#include <vector>

#include "engine/base/XorShift32.h"
#include "games/table/collapse/CollapseBoard.h"

namespace Quorrel::Frolix::Games::Collapse::CollapseBot {

// A seat's first chip: a free cell off the border and farther than 3 steps (row plus column
// offset) from every owned cell; any free cell when a small or crowded board leaves none.
std::optional<Tile> FirstChipTile(const CollapseBoard& board, engine::XorShift32& rng);

// Own cells with ownScore dots beside an opponent cell with opponentScore dots: the one whose
// opponent neighbours hold the most dots, the first row-major on a tie.
std::optional<Tile> CheckNearChipWithOwnScore(const CollapseBoard& board, int seat, const std::vector<Tile>& own,
                                              int ownScore, int opponentScore);
// Own cells with ownScore dots and at least two opponent neighbours, by the same measure.
std::optional<Tile> CheckNearChipWithOwnScore(const CollapseBoard& board, int seat, const std::vector<Tile>& own,
                                              int ownScore);
// Own cells under three dots with at most two opponent neighbours: the fewest dots, first on a tie.
std::optional<Tile> CheckMinChip(const CollapseBoard& board, int seat, const std::vector<Tile>& own);

// The move of seat; none when it has no legal tap (a full board before its first chip).
std::optional<Tile> ChooseCell(const CollapseBoard& board, int seat, int difficulty, engine::XorShift32& rng);

} // namespace Quorrel::Frolix::Games::Collapse::CollapseBot
