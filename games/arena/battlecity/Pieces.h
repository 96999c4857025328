#pragma once
// The pooled pieces of a BattleCity match: bullets, pickups and explosions.
#include <functional>
#include <vector>

#include "core/TimedEffect.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/arena/battlecity/BattleCityTuning.h"

namespace Quorrel::Frolix::Games::BattleCity {

class BattleCity;

// A tank's shot: a trigger that flies until it meets a wall, a tank of another colour or
// another bullet. It has no range; the map's frame ends it.
class Bullet : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    float trouble = 0.05f;  // extra size of the damage rectangle

    Players Player() const { return _player; }
    bool IsActive() const { return gameObject().activeSelf(); }
    engine::Vec2 Velocity() const { return _velocity; }
    TankType ShooterType() const { return _tankType; }

    void Init(BattleCity& level, float cellSize);
    void Shoot(Players player, engine::Vec2 point, engine::Vec2 velocity, TankType tankType,
               std::function<void()> destroyCallback);
    void Ice(bool on);
    // Ends with a small explosion at the point.
    void Hide(engine::Vec2 point);
    // Ends quietly; the shooter may fire again.
    void Hide();

    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    engine::Vec2 BodyPosition() const;

    Players _player = Players::Blue;
    engine::Vec2 _direction{}, _velocity{};
    TankType _tankType = TankType::Basic;
    std::function<void()> _destroyCallback;
    float _cellSize = 0.5f;
    engine::Ref<BattleCity> _game;
};

// A pickup: blinks, fast in its last seconds, and vanishes unless a tank drives over it.
class Bonus : public engine::Behaviour {
public:
    struct TypeSprite {
        BonusType type;
        std::string sprite;
    };
    // Designer-set.
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::Collider2D> boxCollider2D;
    std::vector<TypeSprite> typeSprites;
    float lifeTime = 12;
    float hideTime = 3;
    float animateNormalDelay = 0.15f;
    float animateFastDelay = 0.1f;

    bool IsActive() const { return gameObject().activeSelf(); }
    BonusType Type() const { return _type; }
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    engine::Vec2 Position() const { return Body()->position().xy(); }

    void Spawn(engine::Vec2 position, BonusType type);
    void Hide();

    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Routine Blink();
    BonusType _type = BonusType::None;
    engine::RoutineHandle _blink;
};

// A small (bullet) or large (tank) explosion, shown for a second.
class ExplosionEffect : public General::Common::TimedEffect {
public:
    enum class Type { Bullet = 0, Tank = 1 };
    Type type = Type::Bullet;
    Type IsType() const { return type; }
};

} // namespace Quorrel::Frolix::Games::BattleCity
