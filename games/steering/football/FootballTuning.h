#pragma once
// Football's designer values, with the reasons behind them.
#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::Football::Tuning {

// A square pitch 20 across with a goal in the middle of each side.
inline constexpr float PitchHalf = 10;
inline constexpr float GoalWidth = 6;
inline constexpr float GoalDepth = 1.6f;
inline constexpr float WallThickness = 0.6f;
// The corners are cut by a wall across them, so a ball never comes to rest where nobody can
// get behind it.
inline constexpr float CornerCut = 4.5f;
// Half the view's height and where it looks: the pitch, the goals behind it and their scores,
// the top goal clear of the pause button at the top centre (the top 15 % of the screen), so the
// view looks a little above the pitch's centre.
inline constexpr float ViewSize = 14.6f;
inline constexpr engine::Vec2 ViewCentre{0, 2.2f};

inline constexpr float BallRadius = 0.5f;
// A kick of 18 sends the 1.2 ball off at some 15 units a second; with the drag of 1 it rolls
// about 15 units, most of the pitch.
inline constexpr float BallMass = 1.2f;
inline constexpr float BallBounce = 0.6f;
inline constexpr float FootballerRadius = 0.45f;
// Each footballer starts before its own goal.
inline constexpr float StartDistance = 7;
// Below the ball's and the footballer's radii together, so a chasing bot reaches the ball.
inline constexpr float StoppingDistance = 0.5f;
inline constexpr engine::Vec2 ShadowOffset{0.05f, -0.35f};
inline constexpr float LookScale = 1.4f;

} // namespace Quorrel::Frolix::Games::Football::Tuning
