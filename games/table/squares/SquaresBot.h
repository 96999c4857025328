#pragma once
// The Squares bot: its building blocks and its choice by difficulty (Easy 1, Medium 2, Hard 3).
#include <optional>

#include "engine/base/XorShift32.h"
#include "games/table/squares/SquaresBoard.h"

namespace Quorrel::Frolix::Games::Squares::SquaresBot {

// A free box with an open side, then one of its open sides.
std::optional<Wall> RandomWall(const SquaresBoard& board, engine::XorShift32& rng);
// The open side of a box with three walls.
std::optional<Wall> WinningWall(const SquaresBoard& board, engine::XorShift32& rng);
// A wall that gives no box a third wall.
std::optional<Wall> SafeWall(const SquaresBoard& board, engine::XorShift32& rng);
// An open side of the free box whose opening hands the next seat the fewest boxes.
std::optional<Wall> MinimalWall(const SquaresBoard& board, engine::XorShift32& rng);

// The look-ahead on a scratch copy: open one side of the box, then let the next seat close
// boxes with three walls one by one; answers 1 plus the walls that closed a box.
int GetMinimalStep(const SquaresBoard& board, Tile box, engine::XorShift32& rng);

// The bot's wall; none only when no free box is left (logged).
std::optional<Wall> ChooseWall(const SquaresBoard& board, int difficulty, engine::XorShift32& rng);

} // namespace Quorrel::Frolix::Games::Squares::SquaresBot
