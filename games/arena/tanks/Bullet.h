#pragma once
// A pooled shell: it flies straight at the aimed point, explodes on its first contact (walls
// included) or where the aimed distance runs out, shows its explosion for a while and goes back
// to the pool.
#include "core/Players.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Quorrel::Frolix::Games::Tanks {

using General::Enums::Players;

class Tanks;

class Bullet : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    float bulletSpeed = 50;                 // the flight covers bulletSpeed / 5 units a second
    engine::Vec2i bulletDamage{10, 21};     // a shot's damage: [x, y), y left out
    engine::Ref<engine::GameObject> bulletGo, explosionGo;
    float explosionTime = 5;                // seconds shown before the shell is pooled again
    float explosionShakeFactor = 2;
    float volumeShot = 0.25f;
    float volumeExplosion = 0.45f;

    void Init(Tanks& level) { _game = &level; }

    bool IsActive() const { return _active; }
    Players Player() const { return _player; }
    int Damage() const { return _damage; }
    float Speed() const { return bulletSpeed / 5; }
    // The engine time the flight ends at, when it meets nothing.
    float DeathTime() const { return _deathTime; }
    bool Exploding() const { return _exploding; }

    void Shoot(Players player, engine::Vec2 position, engine::Vec2 direction, float rotation, float distance);
    // `check`: the shell reached its range without a contact.
    void Explosion(bool check);
    void Clear();

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    engine::Transform* Body() { return body ? body.Get() : &transform(); }
    engine::Routine RangeCheck();
    engine::Routine ExplosionEnd();

    bool _active = false;
    bool _exploding = false;
    Players _player = Players::Blue;
    int _damage = 0;
    engine::RoutineHandle _killTimer;
    engine::RoutineHandle _clearTimer;
    float _deathTime = 0;
    float _explosionTime = 0;
    engine::Ref<Tanks> _game;
};

} // namespace Quorrel::Frolix::Games::Tanks
