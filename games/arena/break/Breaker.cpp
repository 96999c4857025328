/*
 * Moves a pawn by physics velocity and decides when it falls. While the match runs, each fixed
 * step turns the drive input into velocity, heading and the run animation, then tests the floor
 * under the body, which may start a new tile breaking or lead to Die. Die reports the seat to the
 * level and hands over to Fall, a routine on frame time that shrinks the body into the water. The
 * _dead flag blocks movement from then on, until ResetState clears it.
 */
#include "games/arena/break/Breaker.h"

#include <cmath>

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "games/arena/break/Break.h"
#include "games/arena/break/BreakTile.h"

namespace Quorrel::Frolix::Games::Break {

using engine::Vec2;

namespace {
constexpr float FallTime = 0.25f;
constexpr float FallScale = 0.3f;
constexpr float SinkAt = 0.1f;  // into the water, part way through the fall
float RandomVoiceVolume() { return engine::Random::Range(0.55f, 0.95f); }
} // namespace

void Breaker::ResetState() {
    _walkable = engine::LayerMask::GetMask({"Walkable"});
    _isMoving = false;
    _dead = false;
    // Forgotten so that the first tile found after a reset counts as newly entered.
    _lastTile = nullptr;
    if (auto* s = shadow.Get()) s->SetPosition(Body()->position() + engine::Vec3{offset.x, offset.y, 0});
}

void Breaker::SetAnimatorBool(const std::string& name, bool value) {
    if (auto* avatar = GetAvatar())
        if (auto* animator = avatar->GetAnimator()) animator->SetBool(name, value);
}

void Breaker::OnFixedUpdate(float) {
    // Done before the early return, so the shadow keeps to the body even when the pawn isn't being
    // driven.
    if (auto* s = shadow.Get()) s->SetPosition(Body()->position() + engine::Vec3{offset.x, offset.y, 0});
    if (!Playing() || _dead) return;
    const Vec2 direction = DriveInput();
    const float length = direction.Length();
    _isMoving = length >= MoveThreshold;
    if (auto* rb = rigidBody2D.Get()) {
        // Reduced to unit length, so a half-pushed stick still walks at full speed; the length
        // check avoids dividing by zero.
        const Vec2 unit = length <= 0.00001f ? Vec2{} : direction / length;
        rb->SetVelocity(_isMoving ? unit * speed : Vec2{});
    }
    if (_isMoving) {
        // Zero faces up and angles grow counter-clockwise: input (-1, 0) gives 90, while (1, 0)
        // gives -90, wrapped to 270.
        float angle = std::atan2(-direction.x, direction.y) * 180.f / 3.14159265f;
        if (angle < 0) angle += 360;
        Body()->SetRotationZ(angle);
    }
    SetAnimatorBool("Run", _isMoving);
    if (!OnTile()) Die();
}

bool Breaker::OnTile() {
    // Triggers must be reported, because the tiles' colliders are triggers.
    auto* found = engine::Physics2D::OverlapPoint(Body()->position().xy(), _walkable,
                                                  {engine::QueryOptions::Triggers::Report});
    if (!found) return false;
    // A walkable collider without a BreakTile still carries the pawn but isn't remembered.
    if (found != _lastTile.Get())
        if (auto* tile = found->GetComponent<BreakTile>()) {
            _lastTile = found;
            tile->Step();
        }
    return true;
}

void Breaker::Die() {
    if (_dead) return;
    _dead = true;
    if (auto* level = dynamic_cast<Break*>(Level::Existing())) level->Dead(player);
    General::Common::SoundOneShot::Play(General::Common::SoundType::VoiceNo, RandomVoiceVolume());
    General::Common::VibrationManager::Play(General::Common::VibrationType::Explosion);
    SetAnimatorBool("Stay", true);
    if (auto* rb = rigidBody2D.Get()) rb->SetVelocity({});
    StartRoutine(Fall(engine::Ref<Breaker>(this), DriveInput()));
}

engine::Routine Breaker::Fall(engine::Ref<Breaker> self, Vec2 direction) {
    if (!self) co_return;
    engine::Transform* body = self->Body();
    const engine::Vec3 from = body->position();
    // A full input drifts the pawn 0.1 units along its last direction during the fall.
    const engine::Vec3 to = from + engine::Vec3{direction.x * 0.1f, direction.y * 0.1f, 0};
    const engine::Vec3 scale = body->localScale();
    float t = 0;
    bool sunk = false;
    while (t < FallTime) {
        co_await engine::NextFrame();
        // The pawn may be destroyed during the wait, and body would then dangle.
        if (!self) co_return;
        t += engine::Time::deltaTime();
        // Capped at 1 so a long last frame ends exactly on the target. At 0.1 s k is 0.4, which
        // makes the scale factor below 0.72.
        const float k = t >= FallTime ? 1.f : t / FallTime;
        body->SetPosition(from + (to - from) * k);
        const float s = 1 + (FallScale - 1) * k;
        body->SetLocalScale({scale.x * s, scale.y * s, scale.z});
        if (!sunk && t >= SinkAt) {
            sunk = true;
            self->gameObject().SetLayerRecursively(engine::LayerMask::NameToLayer("Water"));
            for (auto* r : self->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
                r->color = {0.99f, 0.99f, 0.99f, 1};
            General::Common::SoundOneShot::Play(General::Common::SoundType::Splash, RandomVoiceVolume());
        }
    }
}

} // namespace Quorrel::Frolix::Games::Break
