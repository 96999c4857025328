/*
 * Runs a shell through a fixed cycle: Shoot wakes it and starts a range timer, a contact or that
 * timer leads to Explosion, and a second timer ends in Clear, which undoes what Explosion changed
 * and switches the object off. _active and _exploding carry the state: Shoot is refused while the
 * first is set, and contacts are ignored while the second is. Damage is rolled at firing and
 * handed to the level on contact, before the explosion starts.
 */
#include "games/arena/tanks/Bullet.h"

#include <array>

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "core/camera/CameraFollow.h"
#include "engine/base/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "games/arena/tanks/Tank.h"
#include "games/arena/tanks/Tanks.h"

namespace Quorrel::Frolix::Games::Tanks {

using General::Common::SoundOneShot;
using General::Common::SoundType;

namespace {
constexpr float MayDayRadius = 3;
constexpr int MayDayChance = 91;  // of 100: a shell that fell short near a tank draws a cry 9 times in 100
} // namespace

// The range is kept by time: with bulletSpeed 50 the shell covers 10 units a second, so a distance
// of 15 puts _deathTime 1.5 s ahead. A zero direction leaves the shell without speed for that
// time.
void Bullet::Shoot(Players player, engine::Vec2 position, engine::Vec2 direction, float rotation, float distance) {
    if (_active) return;
    gameObject().SetActive(true);
    _active = true;
    _exploding = false;
    _player = player;
    _damage = engine::Random::Range(bulletDamage.x, bulletDamage.y);
    Body()->SetPosition({position.x, position.y, 0});
    Body()->SetRotationZ(rotation);
    if (auto* rb = rigidBody2D.Get()) {
        rb->SetPosition(position);
        rb->SetRotation(rotation);
        rb->SetVelocity(direction * Speed());
    }
    _deathTime = engine::Time::time() + distance / Speed();
    _killTimer.Stop();
    _killTimer = StartRoutine(RangeCheck());
    SoundOneShot::Play(SoundType::TankShot, volumeShot);
}

engine::Routine Bullet::RangeCheck() {
    auto reached = engine::Until([this] { return engine::Time::time() >= _deathTime; });
    co_await reached;
    Explosion(true);
}

void Bullet::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!_active || _exploding) return;
    if (collision.collider && collision.collider->gameObject().CompareTag("Player"))
        if (auto* level = _game.Get()) {
            // A tagged object with no Tank above it gives null here; the level then ignores the
            // hit, but the shell still explodes.
            Tank* tank = collision.collider->gameObject().GetComponentInParent<Tank>();
            level->BulletDamage(*this, tank);
        }
    Explosion(false);
}

void Bullet::Explosion(bool check) {
    _exploding = true;
    if (auto* go = bulletGo.Get()) go->SetActive(false);
    if (auto* go = explosionGo.Get()) go->SetActive(true);
    // Kinematic and without its collider, the shell stays put and meets nothing more while the
    // explosion shows.
    if (auto* rb = rigidBody2D.Get()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
        rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    }
    if (auto* box = boxCollider2D.Get()) box->SetEnabled(false);
    _explosionTime = engine::Time::time() + explosionTime;
    // After a contact this keeps RangeCheck from setting off a second explosion.
    _killTimer.Stop();
    _clearTimer.Stop();
    _clearTimer = StartRoutine(ExplosionEnd());
    if (auto* rig = Framework::CameraFollow::Existing()) rig->Shake(explosionShakeFactor, 0.2f);
    SoundOneShot::Play(SoundType::TankExplosion, volumeExplosion);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Explosion);
    // The test of check comes first, so a shell that hit something draws no random number here.
    if (check && engine::Random::Range(0, 100) >= MayDayChance) {
        std::array<engine::Collider2D*, 2> near{};
        const int found = engine::Physics2D::OverlapCircle(Body()->position().xy(), MayDayRadius, near);
        for (int i = 0; i < found; ++i)
            if (near[std::size_t(i)] && near[std::size_t(i)]->gameObject().CompareTag("Player")) {
                SoundOneShot::Play(SoundType::VoiceMayDay, engine::Random::Range(0.55f, 0.95f));
                break;
            }
    }
}

engine::Routine Bullet::ExplosionEnd() {
    auto over = engine::Until([this] { return engine::Time::time() >= _explosionTime; });
    co_await over;
    Clear();
}

void Bullet::Clear() {
    _killTimer.Stop();
    _active = false;
    _exploding = false;
    _player = Players::Blue;
    _damage = 0;
    // Shoot sets a velocity but not the body type, so the body must be Dynamic again before the
    // next flight.
    if (auto* rb = rigidBody2D.Get()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
        rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
    if (auto* box = boxCollider2D.Get()) box->SetEnabled(true);
    if (auto* go = bulletGo.Get()) go->SetActive(true);
    if (auto* go = explosionGo.Get()) go->SetActive(false);
    gameObject().SetActive(false);
}

} // namespace Quorrel::Frolix::Games::Tanks
