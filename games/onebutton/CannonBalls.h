#pragma once
// The cannon balls and the floating pickup of the one-button cannon games (Barrels, Wagons). A
// game keeps thin classes of its own on top: the hit rule, the kinds and the pools are its own.
// The maths of a shot is kept in pure functions so that it can be checked without a scene.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/TimedEffect.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::Games::OneButton {

// ---- Shot maths. Angles in degrees, counter-clockwise positive. ----

// The turn rate of a homing ball fired at a target `distance` away: the full rate next to it,
// half of it from 100 units on, linear between.
float HomingTurnRate(float turnSpeed, float distance);
// One homing step: the velocity blended toward the target by turnRate x dt (at most fully). The
// blend is not renormalised, so a sharp turn also slows the ball.
engine::Vec2 HomingVelocity(engine::Vec2 velocity, engine::Vec2 ball, engine::Vec2 target, float turnRate, float dt);
// A ball of the fan of three: its body turned by half the fan step, its flight by the full one.
struct FanBall {
    float bodyTurn = 0;
    float velocityTurn = 0;
};
std::array<FanBall, 3> TripleFan(float tripleAngle);
// The target of an aimed shot: the nearest candidate within half of `aimAngle` of the aim
// direction, the earlier one on a tie; candidates without a position are passed over. -1: none.
int ChooseAimTarget(engine::Vec2 aim, engine::Vec2 from, std::span<const std::optional<engine::Vec2>> candidates,
                    float aimAngle);
// The unsigned angle between two directions; 0 when either is zero.
float AngleBetween(engine::Vec2 a, engine::Vec2 b);
// The unit direction from `from` to `to`; zero when they are closer than 0.00001.
engine::Vec2 DirectionTo(engine::Vec2 from, engine::Vec2 to);

// ---- The ball. ----

// A ball in flight is an active object with a trigger collider and a rigid body; it flies until
// it meets a "Finish" collider and is then free again. The shooter's collider is ignored for
// the flight.
class CannonBall : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::Transform> body;  // the ball's root; the object's own transform when unset
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    engine::Ref<engine::Collider2D> collider2d;

    bool IsActive() const { return gameObject().activeSelf(); }
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }

    virtual void Shot(engine::Vec2 position, float rotation, engine::Vec2 velocity, engine::Collider2D* ignore);
    virtual void Hide();

    void OnTriggerEnter2D(engine::Collider2D& other) override;

protected:
    // The game's hit rule, before the "Finish" test.
    virtual void OnHit(engine::Collider2D& /*other*/) {}

private:
    engine::Ref<engine::Collider2D> _ignore;
};

// Steering of a homing ball toward a target point, each physics step, until it comes within
// the stopping distance; from there on it flies straight.
struct Homing {
    float turnSpeed = 5;         // turn rate per second
    float stoppingDistance = 2;  // world units

    engine::Ref<engine::Transform> target;
    float rate = 0;  // this flight's turn rate

    void Begin(engine::Transform* aimed, engine::Vec2 from);
    void Step(engine::Rigidbody2D& rb, float dt);
    void End() { target = nullptr; }
};

// A homing ball: a game's ball of class Base steered by Homing every physics step. The game's
// own Shot starts the homing with Begin.
template <class Base>
class HomingBall : public Base {
public:
    Homing homing;

    void Hide() override {
        homing.End();
        Base::Hide();
    }
    void FixedUpdate() override {
        if (auto* rb = this->rigidBody2D.Get()) homing.Step(*rb, engine::Time::fixedDeltaTime());
    }
};

// A chain shot's opening: two end balls moving apart to 2 x maxSize over scaleTime.
struct ChainOpening {
    float maxSize = 3;
    float scaleTime = 1;
    float elapsed = 0;
    bool opening = false;

    // The half distance between the end balls after this frame.
    float Advance(float dt);
};

// ---- The floating pickup. ----

// Spawned at a point with a kind, it grows for upScaleTime, then pulses by scaleCurve and spins;
// its shadow follows. A touch by a collider tagged "Player" goes to the game's OnTouched.
class FloatingPickup : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::Transform> body;  // the object's own transform when unset
    engine::Ref<engine::Transform> main;  // the visible part
    engine::Ref<engine::Collider2D> collider2d;
    std::vector<engine::Ref<engine::SpriteRenderer>> renderers;
    std::vector<std::string> sprites;  // one per kind, by the kind's index
    engine::Ref<engine::Transform> shadow;
    engine::Vec3 shadowOffset{};
    float rotateSpeed = 90;    // degrees per second
    engine::Curve scaleCurve;  // its value at 0 is the grown size
    float upScaleTime = 0.25f;

    bool IsActive() const { return gameObject().activeSelf(); }
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    engine::Vec2 Position() const { return Body()->position().xy(); }
    int KindIndex() const { return _kind; }
    bool Grown() const { return _upScaled; }

    void Spawn(engine::Vec3 position, int kind);
    // Taken: untouchable and hidden; the caller decides when the object goes.
    void Take();

    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

protected:
    virtual void OnTouched(engine::Collider2D& /*other*/) {}

private:
    int _kind = -1;
    bool _upScaled = false;
    float _grow = 0;
    float _pulse = 0;
};

// ---- Effects. ----

// A flash, a burst or a sparkle: its look pops up and shrinks away well before the effect hides,
// so a row of shots leaves no trail of them.
class PuffEffect : public General::Common::TimedEffect {
public:
    engine::Ref<engine::Transform> look;
    float puffTime = 0.35f;

    void Update() override;
    // Gone at once.
    void Hide() { gameObject().SetActive(false); }

protected:
    void OnShow() override { _age = 0; }

private:
    float _age = 0;
};

} // namespace Quorrel::Frolix::Games::OneButton
