#pragma once
// Tanks' arithmetic, apart from the objects so that it can be checked on its own: the hull's
// drift drive, the turret's fire gate, the skip's make-up of the winner's counters and the order
// the seats rank in at the end.
#include <algorithm>
#include <cmath>

#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::Tanks {

// The hull's drive values (the tank's own fields, grouped).
struct TankDrive {
    float driftFactor = 0.95f;        // share of the sideways velocity kept per physics step
    float accelerationFactor = 30;    // engine force per unit of throttle
    float turnFactor = 3.5f;          // degrees per step at full steering and speed
    float breakFactor = 3.5f;         // linear drag approached without throttle
    float maxSpeed = 20;              // above it the engine stops pushing forward
};

// One physics step of the hull: what the body gets.
struct DriveStep {
    float drag = 0;            // the body's linear drag
    engine::Vec2 force{};      // a continuous force for this step (zero for none)
    engine::Vec2 velocity{};   // after the drift
    float rotation = 0;        // hull angle, degrees
};

// The hull's up and right directions at `rotation` degrees.
inline engine::Vec2 HullUp(float rotation) {
    const float r = rotation * 3.14159265f / 180.f;
    return {-std::sin(r), std::cos(r)};
}
inline engine::Vec2 HullRight(float rotation) {
    const float r = rotation * 3.14159265f / 180.f;
    return {std::cos(r), std::sin(r)};
}

// The drive input `direction` read against the hull: along it is throttle, across it steering.
// Without throttle the drag eases towards breakFactor; the engine pushes unless the hull is
// already at speed in the pushed direction; the sideways velocity drifts away; the steering
// scales with the speed, so a standing tank does not turn.
inline DriveStep StepDrive(const TankDrive& t, float rotation, engine::Vec2 velocity, float drag,
                           engine::Vec2 direction, float dt) {
    const engine::Vec2 up = HullUp(rotation), right = HullRight(rotation);
    const float acceleration = engine::Vec2::Dot(up, direction);
    const float steering = engine::Vec2::Dot(right, direction);
    DriveStep out;
    if (acceleration == 0) out.drag = drag + (t.breakFactor - drag) * std::min(std::max(3 * dt, 0.f), 1.f);
    else out.drag = 0;
    const float velocityVsUp = engine::Vec2::Dot(up, velocity);
    const float speed = velocity.Length();
    const bool noForce = (velocityVsUp > t.maxSpeed && acceleration > 0) ||
                         (velocityVsUp < -0.5f * t.maxSpeed && acceleration < 0) ||
                         (speed > t.maxSpeed && acceleration > 0);
    if (!noForce) out.force = up * (acceleration * t.accelerationFactor);
    out.velocity = up * engine::Vec2::Dot(up, velocity) + right * (engine::Vec2::Dot(right, velocity) * t.driftFactor);
    out.rotation = rotation - std::min(out.velocity.Length() * 0.5f, 1.f) * steering * t.turnFactor;
    return out;
}

// The drive input counts as moving above this length; a moving tank never fires.
inline constexpr float MoveThreshold = 0.1f;

// Whether the turret fires this frame: a target within range, facing it, the delay run out, and
// the tank holding still; tested in that order.
inline bool FireGate(bool inRange, bool facing, float untilNextShot, bool moving) {
    return inRange && facing && untilNextShot < 0 && !moving;
}

// The skip's winner: its kills and damage become what the seats left over, so its SubScore
// ranks it as if it had taken every remaining tank. The damage cannot go below 0 (overkill can
// lift the sum over seats x health); the kills cannot (one per destroyed tank, two still living).
inline int SkipKills(int seats, int killsOfAll) { return seats - killsOfAll; }
inline int SkipDamage(int seats, int maxHealth, int damageOfAll) {
    return std::max(0, seats * maxHealth - damageOfAll);
}

// The end order's key of a seat.
struct EndKey {
    bool alive = false;
    int kills = 0;
    int damage = 0;
};
// Whether `a` goes before `b`: alive, then kills, then damage, all descending with the flag and
// all ascending without it. Equal keys are not ordered (a stable sort keeps the seat order).
inline bool EndsBefore(const EndKey& a, const EndKey& b, bool descending) {
    const auto less = [](const EndKey& x, const EndKey& y) {
        if (x.alive != y.alive) return !x.alive;
        if (x.kills != y.kills) return x.kills < y.kills;
        return x.damage < y.damage;
    };
    return descending ? less(b, a) : less(a, b);
}

} // namespace Quorrel::Frolix::Games::Tanks
