/*
 * Drives a bomber pawn: it walks by _direction, lays bombs on a tap and kicks bombs of its own
 * colour. OnUpdate handles facing, animation and the punch timer, while OnFixedUpdate sets the
 * velocity; both stand still unless the match is playing and the pawn is not iced. Click counts a
 * bomb up and the callback it gives to Spawn counts it down after the blast. The set speed stays
 * the base that SetSpeed and KickSpeed clamp against, and _speed is the current walking speed.
 */
#include "games/arena/bombers/Bomber.h"

#include <algorithm>
#include <cmath>

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "core/avatar/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "games/arena/bombers/Bomb.h"
#include "games/arena/bombers/Bombers.h"

namespace Quorrel::Frolix::Games::Bomber {

engine::Routine Bomber::Init(std::string characterId, engine::Ref<UI::Joystick> joystick, Bombers& level) {
    _bombers = &level;
    return ArenaPawn::Init(std::move(characterId), std::move(joystick));
}

void Bomber::ResetState() {
    // Written as a negated comparison so that a NaN speed is caught too. The base itself is
    // raised, since later clamps are built on it.
    if (!(speed >= MinSpeed)) {
        engine::Log::Errorf("Bomber {}: speed {} is below {}; it walks at {}", General::Enums::PlayersName(player), speed,
                            MinSpeed, MinSpeed);
        speed = MinSpeed;
    }
    _speed = speed;
    _direction = {};
    _isMoving = _dead = _iced = _isPunching = false;
    _punchTime = 0;
    _bombMax = 1;
    _bombCount = 0;
    _explosionLength = 2;
    _pushCount = 0;
    if (auto* animator = GetAnimatorOf()) animator->SetFloat("PunchSpeed", 3);
    if (shadow) {
        shadow->gameObject().SetActive(true);
        shadow->SetPosition(Body()->position() + engine::Vec3{offset, 0});
    }
}

General::Common::Animator* Bomber::GetAnimatorOf() const {
    auto* avatar = GetAvatar();
    return avatar ? avatar->GetAnimator() : nullptr;
}

void Bomber::OnUpdate(float dt) {
    if (shadow) shadow->SetPosition(Body()->position() + engine::Vec3{offset, 0});
    if (!Playing() || _iced) return;
    _isMoving = _direction.Length() >= MoveThreshold;
    if (!_isPunching) {
        Facing();
        Animate();
    } else {
        // While a punch lasts, facing and the run animation are held, but OnFixedUpdate keeps the
        // pawn moving.
        _punchTime -= dt;
        if (_punchTime <= 0) _isPunching = false;
    }
}

void Bomber::Facing() {
    if (!_isMoving) return;
    const engine::Vec2 d = _direction.Normalized();
    // The angle whose up axis (-sin a, cos a) points along d, in [0, 360).
    float a = std::atan2(-d.x, d.y) * 180.f / 3.14159265f;
    // Walking right, d = (1, 0), gives -90 and so 270; walking up gives 0.
    if (a < 0) a += 360;
    if (auto* rb = rigidBody2D.Get()) rb->SetRotation(a);
    // The body turns where it walks; the avatar, drawn from the front, stays upright and looks
    // left or right.
    if (auto* l = look.Get()) {
        l->SetEulerAngles({0, 0, 0});
        l->SetPosition(Body()->position() + lookOffset);
        const auto s = l->localScale();
        // Within 0.2 of straight up or down the avatar keeps its last side rather than flickering.
        // The absolute value keeps repeated turns from undoing each other.
        if (std::abs(d.x) > 0.2f) l->SetLocalScale({d.x < 0 ? -std::abs(s.x) : std::abs(s.x), s.y, s.z});
    }
}

void Bomber::Animate() {
    if (auto* animator = GetAnimatorOf()) animator->SetBool("Run", _isMoving);
}

void Bomber::OnFixedUpdate(float) {
    if (!Playing() || _iced) return;
    auto* rb = rigidBody2D.Get();
    if (!rb) return;
    // The second test keeps a zero direction from being normalized, whatever the threshold. Past
    // the threshold the stick's tilt does not matter: the pawn walks at full _speed.
    const bool moving = _direction.Length() >= MoveThreshold && _direction.Length() >= 0.00001f;
    rb->SetVelocity(moving ? _direction.Normalized() * _speed : engine::Vec2{});
}

void Bomber::Click() {
    // A dead pawn's tap can still arrive while its joystick fades out.
    if (!Playing() || _dead || !_bombers || _bombCount >= _bombMax) return;
    const Cell cell = _bombers->CalculateNearestGrid(Body()->position().xy());
    if (_bombers->OccupantAt(cell)) return;
    Bomb* bomb = _bombers->GetBomb();
    if (!bomb) return;
    ++_bombCount;
    // The bomb can outlive its pawn, so the callback holds a Ref and checks it before counting
    // down.
    engine::Ref<Bomber> self(this);
    bomb->Spawn(cell, *this, [self] {
        if (self) --self->_bombCount;
    });
}

General::Common::SoundType Bomber::DeathVoice(Players self, Players killer) {
    return killer == self ? General::Common::SoundType::VoiceOh : General::Common::SoundType::VoiceNo;
}

void Bomber::Die(Players killer) {
    if (_dead) return;
    _dead = true;
    // An iced pawn has a static body, whose velocity is left alone.
    if (auto* rb = rigidBody2D.Get(); rb && rb->bodyType() != engine::RigidbodyType2D::Static) rb->SetVelocity({});
    if (auto* c = collider2d.Get()) c->SetEnabled(false);
    if (auto* animator = GetAnimatorOf()) animator->SetBool("Stay", true);
    General::Common::SoundOneShot::Play(DeathVoice(player, killer), engine::Random::Range(0.55f, 0.95f), 0);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Explosion);
    if (shadow) shadow->gameObject().SetActive(false);
    gameObject().SetActive(false);
}

// A static body cannot be shoved while frozen. The velocity is zeroed before the switch, so no old
// motion is left for the thaw.
void Bomber::Ice(bool isOn) {
    auto* rb = rigidBody2D.Get();
    auto* animator = GetAnimatorOf();
    if (isOn) {
        if (rb) {
            rb->SetVelocity({});
            rb->SetBodyType(engine::RigidbodyType2D::Static);
        }
        if (animator) animator->SetSpeed(0);
    } else {
        if (rb) rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
        if (animator) animator->SetSpeed(1);
    }
    _iced = isOn;
}

// A count, not a flag: two gains and one loss still leave one. It never drops below zero.
void Bomber::SetCanPush(bool add) {
    if (add) ++_pushCount;
    else _pushCount = std::max(0, _pushCount - 1);
}

float Bomber::KickSpeed() const {
    // With speed 4, pushAddSpeed 2 and pushCapSpeed 7, one gain kicks at 6 and two at 7. The inner
    // max keeps the upper bound from falling below the lower one, which std::clamp does not allow.
    return std::clamp(speed + pushAddSpeed * float(_pushCount), speed, std::max(speed, pushCapSpeed));
}

void Bomber::SetSpeed(float value) {
    _speed = std::clamp(value, 1.f, 2 * speed);
    // With a base of 4, a value of 2 plays the run at about 0.5, while 10 is cut to 8 and still
    // plays at 1. The small addend avoids a division by zero.
    if (auto* animator = GetAnimatorOf()) animator->SetFloat("RunSpeed", std::clamp(_speed / (speed + 0.001f), 0.f, 1.f));
}

void Bomber::Punch() {
    _isPunching = true;
    _punchTime = PunchTime;
    if (auto* animator = GetAnimatorOf()) animator->SetTrigger("Punch");
}

void Bomber::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider) return;
    engine::GameObject& other = collision.collider->gameObject();
    if (CanPush() && other.CompareTag("Ball") && _bombers)
        if (Bomb* bomb = other.GetComponent<Bomb>(); bomb && bomb->Player() == player && !bomb->IsPunched()) {
            auto* rb = rigidBody2D.Get();
            const engine::Vec2 own = rb ? rb->position() : Body()->position().xy();
            const engine::Vec2 at = bomb->Rigidbody() ? bomb->Rigidbody()->position() : bomb->Body()->position().xy();
            // With both centres on one spot there is no direction; the zero vector then fails the
            // facing test below.
            const engine::Vec2 d = (at - own).Length() < 0.00001f ? engine::Vec2{} : (at - own).Normalized();
            // A contact with a bomb behind the pawn raises nothing at all.
            if (engine::Vec2::Dot(d, transform().up()) <= 0) return;
            // The kick follows the stronger axis: (0.8, -0.6) goes right. An exact diagonal goes
            // up or down.
            const Cell axis = std::abs(d.x) > std::abs(d.y) ? Cell{d.x > 0 ? 1 : -1, 0} : Cell{0, d.y > 0 ? 1 : -1};
            const Cell target = bomb->Grid() + axis;
            if (!_bombers->Inside(target)) return;
            // Kicked only if the next cell is free; otherwise the bomb stays and no punch is
            // played.
            if (!_bombers->OccupantAt(target)) {
                bomb->Push(axis, KickSpeed());
                Punch();
            }
        }
    if (other.CompareTag("Player")) OnPlayerTouched.Invoke();
    if (other.CompareTag("Ball")) OnForceRefresh.Invoke();
}

void Bomber::OnCollisionStay2D(const engine::Collision2D& collision) {
    if (!collision.collider) return;
    engine::GameObject& other = collision.collider->gameObject();
    if (other.CompareTag("Player") || other.CompareTag("Ball")) OnForceRefresh.Invoke();
}

bool Bomber::CanMoved(const engine::Collider2D& belt) {
    // A walking pawn is not carried by belts, only one standing still, and an iced one stays where
    // it froze.
    if (_isMoving || _iced || !rigidBody2D) return false;
    return belt.OverlapPoint(rigidBody2D->position());
}

void Bomber::AddMove(engine::Vec2 move) {
    if (auto* rb = rigidBody2D.Get()) rb->MovePosition(rb->position() + move);
}

} // namespace Quorrel::Frolix::Games::Bomber
