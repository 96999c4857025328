/*
 * Scalar, angle and vector helpers that keep no state of their own; SmoothDamp works on a velocity
 * held by the caller. The larger ones are built from the smaller: Repeat carries PingPong and
 * DeltaAngle, DeltaAngle carries the angle interpolation and stepping, and Slerp combines
 * SignedAngle with Rotate. A change to Repeat therefore also reaches curve wrapping, closed
 * splines and turns. Degenerate input such as a zero length or direction is mostly answered before
 * a division.
 */
#include "engine/math/MathUtil.h"

#include <algorithm>

namespace engine::MathUtil {

bool Approximately(float a, float b) {
    // The absolute floor is needed near zero: for 0 and 0 the relative part is 0, and the strict
    // comparison would fail.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.f;
    return Clamp01((v - a) / (b - a));
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic is flat at both ends: t = 0.25 becomes 0.15625 and t = 0.5 stays 0.5.
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}

float Repeat(float t, float length) {
    // Written as a negation so that a NaN length is caught too.
    if (!(length > 0)) return 0.f;
    // floor, unlike fmod, brings negative input up into the range: Repeat(-1, 3) is -1 + 3 = 2.
    float r = t - std::floor(t / length) * length;
    // Floating error can land exactly on length for tiny negative t.
    return r >= length ? 0.f : Clamp(r, 0.f, length);
}

float PingPong(float t, float length) {
    if (!(length > 0)) return 0.f;
    // One trip out and back is two lengths: for t = 3 and length 2 the wrapped time is 3 and the
    // result 2 - |3 - 2| = 1.
    t = Repeat(t, length * 2.f);
    return length - std::fabs(t - length);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
    Vec2 d = target - current;
    float len = d.Length();
    // Coinciding points return before the division by len below.
    if (len == 0 || (maxDelta >= 0 && len <= maxDelta)) return target;
    return current + d / len * maxDelta;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float len = d.Length();
    if (len == 0 || (maxDelta >= 0 && len <= maxDelta)) return target;
    return current + d / len * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of exp(-x): x = 1 gives 1 / 2.715, about 0.368.
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance caps the speed. The target is then moved to match, so the unshifted
    // one is kept in original for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot the original target.
    if ((original - current > 0) == (out > original)) {
        out = original;
        // out already equals original, so the velocity becomes 0 and the spring rests; the test
        // avoids 0 / 0 when no time has passed.
        velocity = deltaTime > 0 ? (out - original) / deltaTime : 0.f;
    }
    return out;
}

Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec2 change = current - target;
    Vec2 original = target;
    float maxChange = maxSpeed * smoothTime;
    float len = change.Length();
    // The length is limited, not each component, so the direction of the pull is kept.
    if (len > maxChange) change = change / len * maxChange;
    target = current - change;
    Vec2 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * e;
    Vec2 out = target + (change + temp) * e;
    // A positive dot product means out lies beyond the target as seen from current.
    if (Vec2::Dot(original - current, out - original) > 0) {
        out = original;
        velocity = Vec2{};
    }
    return out;
}

float NormalizeAngle360(float degrees) {
    if (!std::isfinite(degrees)) return 0.f;
    float r = std::fmod(degrees, 360.f);
    if (r < 0) r += 360.f;
    // -1e-8 + 360 rounds to 360 in float.
    return r >= 360.f ? 0.f : r;
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20.
    // Exactly 180 stays positive.
    float d = Repeat(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The result is not wrapped: from 350 towards 10 by 15 it is 365.
    return MoveTowards(current, current + delta, maxDelta);
}

float Angle(Vec2 from, Vec2 to) {
    float denom = std::sqrt(from.SqrLength() * to.SqrLength());
    if (denom < 1e-15f) return 0.f;
    // Rounding can push the quotient just past 1, where acos returns NaN.
    float c = Clamp(Vec2::Dot(from, to) / denom, -1.f, 1.f);
    return std::acos(c) * Rad2Deg;
}

float SignedAngle(Vec2 from, Vec2 to) {
    if (from.SqrLength() < 1e-15f || to.SqrLength() < 1e-15f) return 0.f;
    return std::atan2(Vec2::Cross(from, to), Vec2::Dot(from, to)) * Rad2Deg;
}

float DirectionAngle(Vec2 direction) {
    return std::atan2(direction.y, direction.x) * Rad2Deg;
}

float LookRotation(Vec2 direction) {
    if (direction.SqrLength() < 1e-15f) return 0.f;
    // Swapping the axes and negating x measures from up instead of +x: direction (1, 0) gives -90,
    // returned as 270.
    return NormalizeAngle360(std::atan2(-direction.x, direction.y) * Rad2Deg);
}

Vec2 DirectionFromAngle(float degrees) {
    float r = degrees * Deg2Rad;
    return {std::cos(r), std::sin(r)};
}

Vec2 Rotate(Vec2 v, float degrees) {
    float r = degrees * Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vec2 Slerp(Vec2 a, Vec2 b, float t) {
    t = Clamp01(t);
    float la = a.Length(), lb = b.Length();
    float len = la + (lb - la) * t;
    // A vector this short has no usable direction to turn, so the points are blended in a straight
    // line.
    if (la < 1e-7f || lb < 1e-7f) return Vec2::Lerp(a, b, t);
    float angle = SignedAngle(a, b);
    // Exactly opposite: atan2 gives +180 or -180 by the sign of a zero; pick one way.
    if (std::fabs(angle) >= 180.f - 1e-4f) angle = 180.f;
    // For a = (2, 0), b = (0, 4) and t = 0.5 the length is 3 and the turn 45 degrees, giving about
    // (2.12, 2.12).
    return Rotate(a / la, angle * t) * len;
}

} // namespace engine::MathUtil
