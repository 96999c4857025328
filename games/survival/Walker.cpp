/*
 * Turns a stored direction into velocity and facing, once per physics step. The input handlers
 * only write the direction, so a drag between two steps takes effect at the next one. Going out
 * latches a flag that stops both input and steps until ResetState clears it.
 */
#include "games/survival/Walker.h"

#include <cmath>
#include <numbers>

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "core/level/Level.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "games/survival/SurvivalLevel.h"

namespace Quorrel::Frolix::Games::Survival {

// Counted counter-clockwise from up, hence the swapped and negated arguments: left (-1, 0) gives
// 90, right (1, 0) gives -90 and so 270. A tiny negative angle can round to exactly 360 after the
// addition, which the second test brings back to 0.
float Walker::FacingAngle(engine::Vec2 direction) {
    float degrees = std::atan2(-direction.x, direction.y) * 180.f / std::numbers::pi_v<float>;
    if (degrees < 0) degrees += 360;
    if (degrees >= 360) degrees -= 360;
    return degrees;
}

// The length of the direction does not change the pace: (3, 4) at speed 4 gives (2.4, 3.2).
engine::Vec2 Walker::WalkVelocity(engine::Vec2 direction, float speed) {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length < MoveThreshold || length <= 0.00001f) return {};
    return {direction.x / length * speed, direction.y / length * speed};
}

void Walker::PlaceShadow() {
    if (auto* s = shadow.Get()) {
        const auto at = Body()->position();
        s->SetPosition({at.x + offset.x, at.y + offset.y, s->position().z});
        s->SetRotationZ(0);  // the shadow falls the same way whichever way the walker faces
    }
}

void Walker::SetAnimatorBool(const char* name, bool value) {
    if (auto* avatar = GetAvatar())
        if (auto* animator = avatar->GetAnimator()) animator->SetBool(name, value);
}

void Walker::ResetState() {
    _direction = {};
    _isMoving = false;
    _dead = false;
    PlaceShadow();
}

void Walker::OnFixedUpdate(float) {
    PlaceShadow();
    if (!Playing() || _dead) return;
    _isMoving = std::sqrt(_direction.x * _direction.x + _direction.y * _direction.y) >= MoveThreshold;
    if (auto* rb = rigidBody2D.Get()) {
        rb->SetVelocity(_isMoving ? WalkVelocity(_direction, speed) : engine::Vec2{});
        // Turned only while moving, since a zero direction would give angle 0 and snap a standing
        // walker to face up.
        if (_isMoving) rb->SetRotation(FacingAngle(_direction));
    }
    SetAnimatorBool("Run", _isMoving);
}

void Walker::OnPress() {
    if (!_dead) _direction = {};
}

void Walker::OnDrive(engine::Vec2 direction) {
    if (!_dead) _direction = direction;
}

void Walker::OnRelease(bool) { _direction = {}; }

void Walker::Die() {
    if (_dead) return;
    // Set before the level is told, so a second call made during that work returns at once. The
    // velocity is cleared here because later steps skip a walker that is out.
    _dead = true;
    if (auto* rb = rigidBody2D.Get()) rb->SetVelocity({});
    if (auto* level = dynamic_cast<SeatOuts*>(Level::Existing())) level->ActorOut(player);
    SetAnimatorBool("Stay", true);
    General::Common::SoundOneShot::Play(General::Common::SoundType::VoiceNo, engine::Random::Range(0.55f, 0.95f), 0);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Explosion);
    OnDied();
}

} // namespace Quorrel::Frolix::Games::Survival
