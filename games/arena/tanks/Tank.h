#pragma once
// A seat's tank: a top-down hull with drift physics driven by the drive input (the joystick's or
// the bot's), a turret that turns towards the nearest rival and fires by itself while the tank
// holds still, a health bar, and a destruction that leaves the greyed hull standing as an
// obstacle. The level steps it in its frame and physics ticks.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/arena/ArenaPawn.h"
#include "games/arena/tanks/TanksTuning.h"

namespace Quorrel::Frolix::Games::Tanks {

using General::Enums::Players;

class Tanks;

class Tank : public Arena::ArenaPawn {
public:
    // Designer-set.
    int health = 100;  // the most health
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    engine::Ref<engine::AudioSource> audioSource;  // the engine, looping
    engine::Ref<engine::Transform> turret;         // the seated character turns with it
    std::vector<engine::Ref<engine::Transform>> shadows;
    engine::Vec2 shadowOffset{0.15f, -0.15f};
    engine::Ref<engine::Transform> bulletPoint;    // the muzzle; its up is the aim
    engine::Ref<engine::Transform> healthBarT;
    engine::Ref<engine::SpriteRenderer> healthBarR;
    TankDrive drive;
    float miss = 0;              // degrees of random tilt of a fired shell's look
    float shootDistance = 20;    // firing range, and the bots' engagement range
    float aimDistance = 40;      // the turret follows a target nearer than this
    float aimSpeed = 5;          // turret turn, degrees per second
    float aimAngle = 1.5f;       // the most degrees between muzzle and target for a shot
    float shootDelay = 0.25f;
    float bulletShakeFactor = 0.5f;
    std::vector<engine::Ref<engine::SpriteRenderer>> renderers;  // greyed at destruction
    // Smoke and fire shown at destruction. Plain pieces, not particles: the engine's particles
    // draw from the shared random numbers as frames are drawn, so a seeded match would not replay.
    std::vector<engine::Ref<engine::GameObject>> smoke;
    engine::Event<int> OnDamaged;  // the damage of every hit taken

    // The seat set-up's first step: the level kept and its OnDead listened to.
    void Prepare(Tanks& level);

    Players Player() const { return player; }
    bool IsDead() const { return _dead; }
    Tank* Target() const { return _target.Get(); }
    float ShootDistance() const { return shootDistance; }
    engine::Vec2 Direction() const { return DriveInput(); }
    bool IsMoving() const { return _moving; }
    engine::BoxCollider2D* Box() const { return boxCollider2D.Get(); }
    int MaxHealth() const { return health; }
    int ActualHealth() const { return _actualHealth; }
    float UntilNextShot() const { return _lastShootTime; }
    float HullRotation() const { return _rotation; }
    engine::Vec2 Position() const;

    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;

    void TakeDamage(int damage, Players killer);
    void Dead(Players killer);
    // Another tank was destroyed: a new target when it was this one's.
    void OnDead(Tank* dead);
    void RefreshTarget();
    bool CanShoot();
    bool IsFace() const;
    void Shoot();

protected:
    std::string AvatarPose() const override { return "Sit"; }
    void PlaceAvatar(Avatar& avatar) override;
    void ResetState() override;
    void OnDestroy() override;

private:
    void UpdateTurret(float dt);
    void PlaceBars();
    void StopListening();
    static engine::Routine StartEngine(engine::Ref<Tank> self);

    engine::Ref<Tanks> _game;
    engine::Subscription _onDead = 0;
    int _actualHealth = 100;
    float _rotation = 0;
    bool _moving = false;
    engine::Ref<Tank> _target;
    float _lastShootTime = 0;
    bool _dead = false;
};

} // namespace Quorrel::Frolix::Games::Tanks
