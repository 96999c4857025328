/*
 * Turns a wanted direction into motion of a 2D body, and into the looks and sound that follow from
 * it. The joystick callbacks or the bot write the direction; the fixed step splits it into
 * throttle and steering and moves the body, and the frame step reads the results for wheels,
 * shadows, pitch and spray. Both steps do nothing outside play. ResetState has to run before play
 * so that the stored heading matches the transform.
 */
#include "games/steering/lawnmower/Mower.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "games/steering/lawnmower/Mowers.h"

namespace Quorrel::Frolix::Games::LawnMower {

namespace {
constexpr float EngineVolume = 0.3f;

float Dot(engine::Vec2 a, engine::Vec2 b) { return a.x * b.x + a.y * b.y; }
} // namespace

engine::Routine Mower::Init(std::string characterId, engine::Ref<UI::Joystick> joystick, Mowers& game) {
    _game = &game;
    gameObject().SetActive(true);
    return ArenaPawn::Init(std::move(characterId), std::move(joystick));
}

// Uses the seating hook to set the body's centre of mass; the avatar itself is not touched.
void Mower::PlaceAvatar(Avatar&) {
    if (auto* rb = rigidBody2D.Get(); rb && centerOfMass) {
        const auto local = centerOfMass->localPosition();
        rb->SetCenterOfMass({local.x, local.y});
    }
}

void Mower::ResetState() {
    _direction = {};
    _moving = false;
    _acceleration = _steering = _velocityVsUp = 0;
    // The fixed step turns the body to this stored angle, so without taking it from the transform
    // the mower would snap away from its parked heading.
    _rotation = engine::MathUtil::NormalizeAngle360(transform().rotationZ());
    PlaceShadows();
    _particleEmittingTime = 0;
    // Set to true first so that SetSpray(false) gets past its early return and really writes a
    // zero rate.
    _particleEmitting = true;
    SetSpray(false);
    if (auto* spray = effector.Get()) spray->Play();
    StartRoutine(StartEngine(engine::Ref<Mower>(this)));
}

// Static, with its own reference, because the mower may be destroyed while the clip loads; the
// reference is checked again after the wait.
engine::Routine Mower::StartEngine(engine::Ref<Mower> self) {
    if (!self || !self->audioSource) co_return;
    auto load = engine::LoadAudioClip("sfx/EngineLoop");
    co_await load;
    if (!self || load->failed() || !load->result) co_return;
    if (auto* source = self->audioSource.Get()) {
        source->SetClip(*load->result);
        source->SetLoop(true);
        source->SetVolume(EngineVolume);
        source->Play();
    }
}

// Offsets are applied in world axes, so the shadow falls to the same side whichever way the mower
// faces.
void Mower::PlaceShadows() {
    const float scaleX = Body()->localScale().x;
    for (auto& s : shadows)
        if (auto* shadow = s.Get())
            if (auto* parent = shadow->parent()) {
                const auto at = parent->position();
                shadow->SetPosition({at.x + shadowOffset.x * scaleX, at.y + shadowOffset.y * scaleX, shadow->position().z});
            }
}

void Mower::SetSpray(bool on) {
    if (_particleEmitting == on) return;
    _particleEmitting = on;
    if (auto* spray = effector.Get()) spray->emission.rateOverTime = on ? float(maxParticlesCount) : 0.f;
}

void Mower::OnUpdate(float dt) {
    if (!Playing()) return;
    _moving = _direction.Length() > MoveThreshold;
    // The wheels point the way the mower turns, also when it backs up.
    float angle = _steering * wheelAngleCup;
    if (_velocityVsUp < 0) angle = -angle;
    for (auto& w : wheels)
        if (auto* wheel = w.Get()) wheel->SetLocalEulerAngles({0, 0, -angle});
    PlaceShadows();
    const float speed = rigidBody2D ? rigidBody2D->velocity().Length() : 0;
    // Pitch is 1 at rest and 1.5 at top speed: 8 / 16 + 1.
    if (auto* source = audioSource.Get()) source->SetPitch(speed / (2 * maxSpeed) + 1);
    _particleEmittingTime -= dt;
    if (_particleEmittingTime > 0) SetSpray(true);
    else SetSpray(false);
}

void Mower::OnFixedUpdate(float dt) {
    if (!Playing()) return;
    auto* rb = rigidBody2D.Get();
    if (!rb) return;
    const engine::Vec2 up = transform().up(), right = transform().right();
    // A stick at 45 degrees to the nose gives about 0.71 of each; one pointing behind gives
    // negative throttle, which is reverse.
    _acceleration = Dot(up, _direction);
    _steering = Dot(right, _direction);

    // Without throttle the drag closes on the brake value; with it the mower rolls freely.
    if (_acceleration == 0) rb->SetDrag(rb->drag() + (breakFactor - rb->drag()) * std::clamp(BrakeRate * dt, 0.f, 1.f));
    else rb->SetDrag(0);
    const engine::Vec2 velocity = rb->velocity();
    _velocityVsUp = Dot(up, velocity);
    // Reverse is capped at half speed, 4 for a maximum of 8. The limit only withholds the push; it
    // does not cut the velocity.
    const bool tooFast = (_velocityVsUp > maxSpeed && _acceleration > 0) ||
                         (_velocityVsUp < -0.5f * maxSpeed && _acceleration < 0) ||
                         (Dot(velocity, velocity) > maxSpeed * maxSpeed && _acceleration > 0);
    if (!tooFast) rb->AddForce(up * (_acceleration * accelerationFactor));

    // The sideways slide fades, so the mower grips and drifts only a little.
    const engine::Vec2 v = rb->velocity();
    rb->SetVelocity(up * Dot(up, v) + right * (driftFactor * Dot(right, v)));

    // Standing, it cannot turn; from a speed of 2 on it turns fully.
    const float speed = v.Length();
    // Angles grow anticlockwise, hence the minus for a right turn. At speed 1 and full steering a
    // step turns 1.75 degrees.
    _rotation -= std::min(speed * 0.5f, 1.f) * _steering * turnFactor;
    rb->MoveRotation(_rotation);
}

// Each bite restarts the timer, so bites less than 0.15 s apart keep the spray unbroken.
void Mower::OnTriggerEnterGrass() {
    _particleEmittingTime = particleEmittingTime;
    if (_game) _game->UpScore(player);
}

} // namespace Quorrel::Frolix::Games::LawnMower
