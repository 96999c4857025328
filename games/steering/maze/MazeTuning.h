#pragma once
// Maze's designer values, with the reasons behind them.
#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::Maze::Tuning {

// 26 x 20 cells of 1.5: each quadrant holds 12 x 9 rooms, and the whole field is 72 x 54.
inline constexpr engine::Vec2i Size{26, 20};
inline constexpr float CellSize = 1.5f;
// A fixed camera showing the whole field with a margin: half height 28.5 over the field's 27.
inline constexpr float ViewSize = 28.5f;

// Thin walls, so the corridors are nearly two cells wide and the walk's step from a backtracked
// cell straight into a new branch slides past the pillar between them (it passes some 1.06 from
// the pillar's centre, beyond the wall's half thickness and the mazer's radius).
inline constexpr float WallThickness = 0.36f;
inline constexpr float MazerRadius = 0.45f;
// A bot's walk runs some 215 cells; at 5 units a second it lasts about a minute, a little more
// with the pauses at junctions.
inline constexpr float MazerSpeed = 5;
// The run animation keeps pace with the faster walk (the walkers' usual speed is 4).
inline constexpr float AnimationSpeed = MazerSpeed / 4;
// Damping that brings a finished body, left at 0.1 units a second, to rest within a second or two, and slows a walking one by only some 6 per cent.
inline constexpr float MazerDrag = 3;
// The character drawn a little larger than its circle, so it reads on the whole-field view.
inline constexpr float LookScale = 1.6f;
// The shadow sits a little below the character, as in the other walker games.
inline constexpr engine::Vec2 ShadowOffset{0.05f, -0.4f};

} // namespace Quorrel::Frolix::Games::Maze::Tuning
