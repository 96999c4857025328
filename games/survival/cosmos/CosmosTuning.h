#pragma once
// Cosmos's designer values, with the reasons behind them.
#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::Cosmos::Tuning {

// The field is the view: 19.2 x 10.8 world units at the reference aspect.
inline constexpr float ViewHalfHeight = 5.4f;
inline constexpr float ViewHalfWidth = 9.6f;

// A UFO is a disc of 0.45 units; the four start near the corners, heading inward but turned 30
// degrees counterclockwise off the centre, so that they do not all meet there after two seconds.
inline constexpr float UfoRadius = 0.45f;
inline constexpr engine::Vec2 StartCorner{6.6f, 3.4f};
inline constexpr float StartTurn = 30;

// 3 u/s crosses the field in about six seconds; 180 degrees a second turns within a circle of
// about two units, tight enough to dodge and wide enough to take a bend of one's own trail.
inline constexpr float MoveSpeed = 3;
inline constexpr float RotateSpeed = 180;
// The turn strength by how far to the side the wanted direction lies: a gentle turn for a
// direction just off the nose, the full rate for one at the side.
inline constexpr float SteeringAtAhead = 0.3f;
inline constexpr float SteeringAtSide = 1;
// The lightning phase is long enough to be seen, short enough not to hold up the end.
inline constexpr engine::Vec2 LightningTimer{0.6f, 1};

// The trail: a dot every 0.1 units at full speed, each a quarter of a unit wide, so that no UFO
// slips between two of them; their lifetime grows from 0.25 s by 0.1 s a second of play.
inline constexpr float TrailRate = 30;
inline constexpr float TrailDotSize = 0.25f;
inline constexpr float StartScale = 0.25f;
inline constexpr float ScaleSpeed = 0.1f;
// Room for a trail of two minutes (12.25 s at 30 a second) and more.
inline constexpr int TrailMaxParticles = 1000;
// Behind the disc's centre, inside its own circle: a new dot is met at once, while it is harmless.
inline constexpr float TrailOffset = 0.3f;

// The bot looks 2.5 units ahead, a little under a second of flight: enough to turn away.
inline constexpr float RayDistance = 2.5f;
inline constexpr int NumRays = 10;
inline constexpr engine::Vec2 AngleRange{-150, 150};
inline constexpr engine::Vec2 FreeMoveTimer{1, 3};

// Five to nine planets behind the field, drifting slowly.
inline constexpr int MinPlanets = 5, MaxPlanets = 9;
inline constexpr engine::Vec2 PlanetSpeed{0.05f, 0.3f};

} // namespace Quorrel::Frolix::Games::Cosmos::Tuning
