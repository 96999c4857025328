/*
 * Pure shot functions feed the ball code: Homing::Begin fixes a flight's turn rate from its
 * starting distance, and each Homing::Step passes that rate to HomingVelocity. CannonBall::Shot
 * switches an object on for a flight and Hide puts it back, both relying on the remembered shooter
 * collider. A pickup's Spawn resets the timers its Update animates by, while Take leaves the
 * object active.
 */
#include "games/onebutton/CannonBalls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Physics2D.h"

namespace Quorrel::Frolix::Games::OneButton {

using engine::Vec2;
namespace M = engine::MathUtil;

constexpr float Tiny = 0.00001f;

// With turnSpeed 5, a distance of 50 gives 3.75, and 100 or more gives 2.5.
float HomingTurnRate(float turnSpeed, float distance) {
    return turnSpeed + std::min(distance / 100, 1.f) * (turnSpeed * 0.5f - turnSpeed);
}

Vec2 HomingVelocity(Vec2 velocity, Vec2 ball, Vec2 target, float turnRate, float dt) {
    const Vec2 t = DirectionTo(ball, target);
    const float s = velocity.Length();
    const Vec2 u = s > Tiny ? velocity / s : Vec2{};
    const float k = M::Clamp01(turnRate * dt);
    // At k = 0.5 a right-angle turn leaves 0.71 of the speed. A ball at rest stays at rest, since
    // s scales the result.
    return (u + (t - u) * k) * s;
}

std::array<FanBall, 3> TripleFan(float tripleAngle) {
    std::array<FanBall, 3> fan;
    // For tripleAngle 10 the flights turn by -10, 0 and 10, the bodies by -5, 0 and 5; the body
    // step is a fixed 5.
    for (int i = -1; i <= 1; ++i) fan[std::size_t(i + 1)] = {5.f * float(i), tripleAngle * float(i)};
    return fan;
}

float AngleBetween(Vec2 a, Vec2 b) {
    const float la = a.Length(), lb = b.Length();
    if (la <= 0 || lb <= 0) return 0;
    // Rounding can push the dot product just past 1, where acos would return NaN.
    return std::acos(M::Clamp(Vec2::Dot(a / la, b / lb), -1.f, 1.f)) * 180.f / float(M_PI);
}

Vec2 DirectionTo(Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    const float l = d.Length();
    return l < Tiny ? Vec2{} : d / l;
}

int ChooseAimTarget(Vec2 aim, Vec2 from, std::span<const std::optional<Vec2>> candidates, float aimAngle) {
    const Vec2 a = aim.Normalized();
    int best = -1;
    float nearest = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (!candidates[i]) continue;
        const Vec2 r = DirectionTo(from, *candidates[i]);
        // A candidate on the shooter's own spot has a zero direction, so its angle counts as 0 and
        // it passes.
        if (AngleBetween(a, r) > aimAngle / 2) continue;
        const float d = Vec2::Distance(from, *candidates[i]);
        if (best < 0 || d < nearest) {
            best = int(i);
            nearest = d;
        }
    }
    return best;
}

// ---- CannonBall ----

void CannonBall::Shot(Vec2 position, float rotation, Vec2 velocity, engine::Collider2D* ignore) {
    // Kept so that Hide can undo the ignore; a second Shot without a Hide between would leave the
    // earlier pair ignored.
    _ignore = ignore;
    if (ignore && collider2d) engine::Physics2D::IgnoreCollision(*collider2d, *ignore, true);
    if (collider2d) collider2d->SetEnabled(true);
    engine::Transform* b = Body();
    b->SetPosition({position, 0});
    b->SetRotationZ(rotation);
    gameObject().SetActive(true);
    if (auto* rb = rigidBody2D.Get()) {
        rb->SetPosition(position);
        rb->SetRotation(M::NormalizeAngle360(rotation));
        rb->SetVelocity(velocity);
    }
}

void CannonBall::Hide() {
    // Restores the pair, so that this ball can hit the same shooter when someone else fires it.
    if (auto* ignored = _ignore.Get(); ignored && collider2d)
        engine::Physics2D::IgnoreCollision(*collider2d, *ignored, false);
    _ignore = nullptr;
    if (collider2d) collider2d->SetEnabled(false);
    gameObject().SetActive(false);
    if (auto* rb = rigidBody2D.Get()) rb->SetVelocity({});
}

void CannonBall::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!IsActive()) return;
    OnHit(other);
    if (other.gameObject().CompareTag("Finish")) Hide();
}

// ---- Homing ----

void Homing::Begin(engine::Transform* aimed, Vec2 from) {
    target = aimed;
    // Without a target the rate hardly matters, as Step returns at once.
    const float d = aimed ? Vec2::Distance(from, aimed->position().xy()) : 0;
    rate = HomingTurnRate(turnSpeed, d);
}

void Homing::Step(engine::Rigidbody2D& rb, float dt) {
    engine::Transform* aimed = target.Get();
    if (!aimed) return;
    const Vec2 goal = aimed->position().xy();
    if (Vec2::Distance(rb.position(), goal) <= stoppingDistance) {
        End();
        return;
    }
    const Vec2 v = HomingVelocity(rb.velocity(), rb.position(), goal, rate, dt);
    rb.SetVelocity(v);
    // Flight along +x is angle 0, straight up is 90.
    rb.SetRotation(std::atan2(v.y, v.x) * 180.f / float(M_PI));
}

// ---- ChainOpening ----

float ChainOpening::Advance(float dt) {
    if (!opening) return maxSize;
    // The caller sets opening and zeroes elapsed to start. The 0.001 keeps the division valid at
    // scaleTime 0, but leaves the last step just short (2.997 of 3), so the following call returns
    // the exact maxSize.
    if (elapsed <= scaleTime) {
        elapsed += dt;
        return maxSize * M::Clamp01(elapsed / (scaleTime + 0.001f));
    }
    opening = false;
    return maxSize;
}

// ---- FloatingPickup ----

void FloatingPickup::Spawn(engine::Vec3 position, int kind) {
    _kind = kind;
    gameObject().SetActive(true);
    if (collider2d) collider2d->SetEnabled(true);
    if (main) main->gameObject().SetActive(true);
    Body()->SetPosition(position);
    // A kind outside the list keeps the previous sprites.
    if (kind >= 0 && std::size_t(kind) < sprites.size())
        for (auto& r : renderers)
            if (r) r->SetSpriteName(sprites[std::size_t(kind)]);
    _upScaled = false;
    _grow = 0;
    _pulse = 0;
    // Starts at nothing, so no full-size frame shows before the first Update.
    if (main) main->SetLocalScale({0, 0, 0});
}

void FloatingPickup::Take() {
    if (collider2d) collider2d->SetEnabled(false);
    if (main) main->gameObject().SetActive(false);
}

void FloatingPickup::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Transform* m = main.Get();
    if (!m) return;
    if (!_upScaled) {
        _grow += dt;
        // With upScaleTime 0.25 and a curve start of 1, 0.1 seconds in gives scale 0.4.
        const float s = upScaleTime > 0 ? _grow / upScaleTime * scaleCurve(0) : scaleCurve(0);
        m->SetLocalScale({s, s, s});
        if (_grow >= upScaleTime) _upScaled = true;
    } else {
        _pulse += dt;
        const float s = scaleCurve(_pulse);
        m->SetLocalScale({s, s, s});
    }
    m->Rotate(rotateSpeed * dt);
    if (auto* sh = shadow.Get()) sh->SetPosition(m->position() + shadowOffset);
}

void FloatingPickup::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!IsActive() || !other.gameObject().CompareTag("Player")) return;
    OnTouched(other);
}

void PuffEffect::Update() {
    auto* t = look.Get();
    if (!t) return;
    _age += engine::Time::deltaTime();
    const float k = puffTime > 0 ? std::min(_age / puffTime, 1.f) : 1.f;
    // At puffTime 0.35 the peak comes after 0.105 seconds. The cap on k holds the scale at 0
    // afterwards instead of letting it go negative.
    const float s = k < 0.3f ? k / 0.3f : 1 - (k - 0.3f) / 0.7f;  // up fast, then away
    t->SetLocalScale({s, s, 1});
}

} // namespace Quorrel::Frolix::Games::OneButton
