/*
 * Runs the bullets and pickups, objects that are switched on and off rather than created for each
 * use. A bullet gets its level and cell size from Init, is launched by Shoot, and ends in Hide
 * once a trigger contact has dealt its damage. A pickup is shown by Spawn, counted down by Blink,
 * and hidden by the first living tank to touch it or when its time is up. The active flag is the
 * shared guard: contacts arriving after Hide are ignored.
 */
#include "games/arena/battlecity/Pieces.h"

#include "core/audio/SoundOneShot.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "games/arena/battlecity/BattleCity.h"
#include "games/arena/battlecity/Tank.h"

namespace Quorrel::Frolix::Games::BattleCity {

using General::Common::SoundOneShot;
using General::Common::SoundType;
using engine::Vec2;

// ---- Bullet. ----

void Bullet::Init(BattleCity& level, float cellSize) {
    _game = &level;
    _cellSize = cellSize;
    gameObject().SetActive(false);
}

Vec2 Bullet::BodyPosition() const {
    if (auto* rb = rigidBody2D.Get()) return rb->position();
    return Body()->position().xy();
}

void Bullet::Shoot(Players player, Vec2 point, Vec2 velocity, TankType tankType, std::function<void()> destroyCallback) {
    // A bullet in flight refuses the shot, and the new callback is dropped without being called.
    if (IsActive()) return;
    SoundOneShot::Play(SoundType::Shoot8Bit, 0.5f, 0);
    _player = player;
    _velocity = velocity;
    const float length = velocity.Length();
    // A near-zero velocity gets a zero direction instead of a division by almost nothing.
    _direction = length <= 1e-5f ? Vec2{} : velocity / length;
    _tankType = tankType;
    _destroyCallback = std::move(destroyCallback);
    gameObject().SetActive(true);
    Body()->SetPosition({point, 0});
    Body()->SetEulerAngles({0, 0, Rules::FacingAngle(_direction)});
    if (auto* rb = rigidBody2D.Get()) {
        rb->SetPosition(point);
        rb->SetRotation(Rules::FacingAngle(_direction));
        rb->SetVelocity(velocity);
    }
}

void Bullet::Ice(bool on) {
    // `_velocity` keeps the launch value while frozen, so switching ice off resumes the same
    // flight.
    if (auto* rb = rigidBody2D.Get()) rb->SetVelocity(on ? Vec2{} : _velocity);
}

void Bullet::Hide(Vec2 point) {
    if (!IsActive()) return;
    SoundOneShot::Play(SoundType::ExplosionBullet8Bit, 0.5f, 0);
    if (auto* game = _game.Get())
        if (auto* effect = game->GetExplosionEffect(ExplosionEffect::Type::Bullet)) effect->Show(point.x, point.y);
    Hide();
}

void Bullet::Hide() {
    if (!IsActive()) return;
    if (auto* rb = rigidBody2D.Get()) rb->SetVelocity({});
    gameObject().SetActive(false);
    // The callback is moved out and the member cleared before the call, with the bullet already
    // inactive. It may therefore Shoot this bullet again without its new callback being
    // overwritten.
    auto callback = std::move(_destroyCallback);
    _destroyCallback = nullptr;
    if (callback) callback();
}

void Bullet::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!IsActive()) return;
    const Vec2 at = engine::Physics2D::ClosestPoint(BodyPosition(), other);
    engine::GameObject& go = other.gameObject();
    if (go.CompareTag("Ball")) {
        Bullet* bullet = go.GetComponent<Bullet>();
        Hide(at);
        // The other bullet goes without a second explosion or sound, and its own contact event
        // then stops at the active check.
        if (bullet) bullet->Hide();
        return;
    }
    if (go.CompareTag("Player")) {
        Tank* tank = go.GetComponent<Tank>();
        if (!tank) return;
        if (tank->Player() == _player) return;  // through its own tank
        tank->Damage(_player);
        Hide(at);
        return;
    }
    if (go.CompareTag("Obstacle")) {
        if (auto* game = _game.Get())
            game->BulletDamage(Rules::BulletRect(at, _direction, _tankType, _cellSize, trouble), _tankType == TankType::Armor);
        Hide(at);
    }
}

// ---- Bonus. ----

void Bonus::Spawn(Vec2 position, BonusType type) {
    _type = type;
    Body()->SetPosition({position, 0});
    if (auto* c = boxCollider2D.Get()) c->SetEnabled(true);
    if (auto* r = spriteRenderer.Get()) {
        r->color = engine::Color::White();
        for (const auto& ts : typeSprites)
            if (ts.type == type) r->SetSpriteName(ts.sprite);
    }
    gameObject().SetActive(true);
    // Hide does not stop the routine, so an earlier countdown is ended here before it can hide the
    // new pickup.
    StopRoutine(_blink);
    _blink = StartRoutine(Blink());
}

engine::Routine Bonus::Blink() {
    bool visible = true;
    float remaining = lifeTime;
    while (true) {
        // Zero still passes. With lifeTime 1 and both delays 0.25, `remaining` reaches 0 after
        // four waits and -0.25 after a fifth, and only then is the pickup hidden.
        if (remaining < 0) {
            Hide();
            co_return;
        }
        if (auto* r = spriteRenderer.Get()) r->color = visible ? engine::Color::White() : engine::Color{0, 0, 0, 0};
        const float delay = remaining < hideTime ? animateFastDelay : animateNormalDelay;
        co_await Rules::Wait(delay);
        // Subtracts the nominal delay, not the time that passed, so frame overshoot lengthens the
        // pickup's life slightly.
        remaining -= delay;
        visible = !visible;
    }
}

void Bonus::Hide() {
    // Spawn enables the collider again, so the two must stay paired.
    if (auto* c = boxCollider2D.Get()) c->SetEnabled(false);
    gameObject().SetActive(false);
}

void Bonus::OnTriggerEnter2D(engine::Collider2D& other) {
    // Two tanks on one pickup in a step: the first takes it.
    if (!IsActive() || !other.gameObject().CompareTag("Player")) return;
    Tank* tank = other.gameObject().GetComponent<Tank>();
    // A dead tank leaves the pickup in place for others.
    if (!tank || tank->Dead()) return;
    tank->ApplyBonus(_type);
    Hide();
}

} // namespace Quorrel::Frolix::Games::BattleCity
