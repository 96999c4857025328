#pragma once
// A seat's ride-on mower in LawnMower: a top-down car on a 2D body. The engine pushes along the
// nose, the sideways slide is damped each step, steering bites only with speed, and with the
// stick released the drag climbs so the mower coasts to a stop. The character sits on it; the
// front wheels turn, the engine's pitch follows the speed and cut grass sprays while it eats.
// Its joystick is listened to in every match state: the movement itself waits for play.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Types.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "games/arena/ArenaPawn.h"

namespace Quorrel::Frolix::Games::LawnMower {

class Mowers;

class Mower : public Arena::ArenaPawn {
public:
    // A shorter wanted direction does not count as moving.
    static constexpr float MoveThreshold = 0.1f;
    // The share of the remaining gap to `breakFactor` that the drag closes per second.
    static constexpr float BrakeRate = 3;

    // Designer-set.
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    engine::Ref<engine::Transform> centerOfMass;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Transform> spawn;  // parent of the character look
    std::vector<engine::Ref<engine::Transform>> shadows;
    engine::Vec2 shadowOffset{};
    float driftFactor = 0.95f;
    float accelerationFactor = 30;
    float turnFactor = 3.5f;
    float breakFactor = 3.5f;
    float maxSpeed = 20;
    std::vector<engine::Ref<engine::Transform>> wheels;
    float wheelAngleCup = 30;
    engine::Ref<engine::ParticleSystem> effector;
    float particleEmittingTime = 0.15f;
    int maxParticlesCount = 100;

    engine::Rigidbody2D* RigidBody2D() const { return rigidBody2D.Get(); }
    engine::BoxCollider2D* Box() const { return boxCollider2D.Get(); }
    engine::Vec2 Direction() const { return _direction; }
    void SetDirection(engine::Vec2 direction) { _direction = direction; }
    float Acceleration() const { return _acceleration; }
    float Steering() const { return _steering; }
    float VelocityVsUp() const { return _velocityVsUp; }
    float RotationAngle() const { return _rotation; }
    bool Emitting() const { return _particleEmitting; }
    bool Moving() const { return _moving; }

    // The seat set-up: the level, the avatar seated on the deck, the joystick.
    engine::Routine Init(std::string characterId, engine::Ref<UI::Joystick> joystick, Mowers& game);

    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;
    // One grass particle entered this mower's grass trigger.
    void OnTriggerEnterGrass();

protected:
    engine::Transform* AvatarAnchor() const override { return spawn ? spawn.Get() : Body(); }
    std::string AvatarPose() const override { return "Sit"; }
    bool ListensWhileStopped() const override { return true; }
    void PlaceAvatar(Avatar& avatar) override;
    void ResetState() override;
    void OnDrive(engine::Vec2 direction) override { _direction = direction; }
    void OnRelease(bool /*playing*/) override { _direction = {}; }

private:
    static engine::Routine StartEngine(engine::Ref<Mower> self);
    void PlaceShadows();
    void SetSpray(bool on);

    Mowers* _game = nullptr;
    float _particleEmittingTime = 0;
    bool _particleEmitting = false;
    float _acceleration = 0;
    float _steering = 0;
    float _rotation = 0;
    float _velocityVsUp = 0;
    engine::Vec2 _direction{};
    bool _moving = false;
};

} // namespace Quorrel::Frolix::Games::LawnMower
