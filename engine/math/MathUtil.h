#pragma once
// Game maths used across the tree: one function per job. Angles are in degrees, counter-clockwise
// positive, 0 along +x unless a function says otherwise.
#include <cmath>

#include "engine/base/Rounding.h"
#include "engine/base/Types.h"

namespace engine::MathUtil {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.f;
inline constexpr float Rad2Deg = 180.f / Pi;
inline constexpr float Epsilon = 1.17549435e-38f;  // smallest normal float

// Equal within a relative tolerance of 1e-6, or a few float steps near zero.
bool Approximately(float a, float b);

constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where `v` lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);
// Hermite ease between 0 and 1 mapped onto [from, to].
float SmoothStep(float from, float to, float t);
constexpr float Sign(float v) { return v >= 0 ? 1.f : -1.f; }

// `t` wrapped into [0, length); length must be positive.
float Repeat(float t, float length);
// `t` bouncing between 0 and length.
float PingPong(float t, float length);

// Steps `current` towards `target` by at most maxDelta, never overshooting.
float MoveTowards(float current, float target, float maxDelta);
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);

// Critically damped spring towards target; `velocity` is the caller's state between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime,
                float maxSpeed = INFINITY);

// Angle brought into [0, 360).
float NormalizeAngle360(float degrees);
// Shortest turn from `current` to `target`, in [-180, 180].
float DeltaAngle(float current, float target);
// Interpolates angles along the shortest turn.
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

// Unsigned angle between two directions, in [0, 180]; 0 when either is zero.
float Angle(Vec2 from, Vec2 to);
// Signed angle turning `from` onto `to`, in [-180, 180], counter-clockwise positive.
float SignedAngle(Vec2 from, Vec2 to);
// Angle of a direction from +x (atan2), in (-180, 180].
float DirectionAngle(Vec2 direction);
// The z rotation, in [0, 360), that turns an object's up axis (0, 1) onto `direction`.
// A zero direction gives 0.
float LookRotation(Vec2 direction);
// Unit vector at `degrees` from +x.
Vec2 DirectionFromAngle(float degrees);
// `v` turned counter-clockwise by `degrees`.
Vec2 Rotate(Vec2 v, float degrees);
// Turns direction a towards b by the fraction t of the angle between them (t clamped to [0, 1]);
// the length goes linearly from |a| to |b|. Opposite directions turn counter-clockwise.
Vec2 Slerp(Vec2 a, Vec2 b, float t);

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4): the engine's one rounding, in Rounding.
inline float Round(float v) { return Rounding::RoundHalfToEven(v); }
inline int RoundToInt(float v) { return Rounding::RoundToInt(double(v)); }
inline int FloorToInt(float v) { return Rounding::FloorToInt(double(v)); }
inline int CeilToInt(float v) { return Rounding::CeilToInt(double(v)); }

} // namespace engine::MathUtil
