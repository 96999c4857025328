#pragma once
// Drive's designer values, with the reasons behind them.
#include "core/Difficult.h"
#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::Drive::Tuning {

// The track: a figure eight of two square lobes whose centre lines are Side long, crossing at
// the origin, where the north-bound road runs over a bridge and the west-bound one beneath it.
inline constexpr float Side = 28;
inline constexpr float RoadHalfWidth = 3.5f;  // three cars abreast: room to pass a slow one
inline constexpr float WallOffset = 5.5f;    // from the centre line: a grass verge of 2 before the wall
inline constexpr float WallThickness = 1;
// The bridge along the north-bound road: the two ramps and the deck overlap where a car goes up,
// so a car is lifted only by driving along the bridge, never by crossing under it.
inline constexpr float RampFar = 14, RampNear = 7, DeckEnd = 11;
// The whole track and a margin: the camera's still view and the rectangle the follow keeps to.
inline constexpr float ViewHalfHeight = 35;
inline constexpr float FollowMinSize = 12;
inline constexpr float LimitHalfWidth = 64, LimitHalfHeight = 36;
inline constexpr float CameraLookAhead = 0.4f;

// The car: a body of mass 1 (the forces scale by mass), 1.1 wide and 2 long.
inline constexpr engine::Vec2 CarSize{1.1f, 2.0f};
inline constexpr engine::Vec2 WheelAt{0.45f, 0.62f};
// Four wheels each push engineForce x step: 4 x 300 x 0.02 = 24 a second against a drag of 1.6
// gives a top speed near 15, reached in about two seconds.
inline constexpr float EngineForce = 300;
inline constexpr float LinearDrag = 1.6f;
// The top speed counts as full throttle, so the torque curve spans the speeds a car reaches.
inline constexpr float FullThrottleVelocity = 15;
// Turning: torque of steeringSpeed x step against an angular drag of 6 turns a car at up to some
// 175 degrees a second, enough for the square corners at three quarters of the top speed.
inline constexpr float SteeringSpeed = 400;
inline constexpr float AngularDrag = 6;
// Grip: the sideways slip dies within a tenth of a second at standstill, a sixth at top speed,
// so the cars slide a little in the corners and leave their marks without leaving the road.
inline constexpr int MaxGrip = 600;
inline constexpr float CarGrip = 200;
inline constexpr float GripSpeedFactor = 0.02f;
inline constexpr float MinimalSkidSlideSpeed = 2.5f;
// The torque curve: low at standstill, full by a fifth of the top speed.
inline constexpr float TorqueAtRest = 0.2f, TorqueFullAt = 0.2f;
// Reverse pushes with at most half the forward force.
inline constexpr float ReverseForce = 0.5f;
inline constexpr float DustPerUnit = 12;

// The bots: the throttles by difficulty (full, small).
struct ThrottleRow {
    General::Enums::Difficult difficult;
    float full, small;
};
inline constexpr ThrottleRow Throttles[] = {
    {General::Enums::Difficult::Easy, 0.6f, 0.45f},
    {General::Enums::Difficult::Medium, 0.8f, 0.6f},
    {General::Enums::Difficult::Hard, 1.0f, 0.75f},
};
inline constexpr int MinimalDistanceToNextWaypoint = 3;
inline constexpr float RandomOffset = 1;
inline constexpr float TimeBeforeStuck = 5;

} // namespace Quorrel::Frolix::Games::Drive::Tuning
