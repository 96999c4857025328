#pragma once
// A seat of Boomerangs: the seat's character in the row at the bottom, holding a boomerang. A
// tap throws it straight up; it flies a fixed height, turns and comes back to the hand, and only
// then can it be thrown again. A bot seat's thrower decides by itself: it looks along two rays
// up its column for a worm crawling toward it.
#include <string>

#include "engine/base/Types.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "games/arena/ArenaPawn.h"
#include "games/onebutton/boomerangs/BoomerangsTuning.h"

namespace Quorrel::Frolix::Games::Boomerangs {

class Boomerang : public Arena::ArenaPawn {
public:
    // Designer-set (player, body: the base's).
    engine::Ref<engine::Transform> boomerangBody;
    engine::Ref<engine::Rigidbody2D> boomerangRigidbody2D;
    engine::Ref<engine::Transform> idlePoint;
    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> spawnPoint;
    engine::Vec2 direction{0, 1};
    float throwSpeed = 15;
    float returnSpeed = 15;
    float maxDistance = 14;
    float rotationSpeed = 1000;
    engine::Ref<engine::ParticleSystem> boomerangParticleSystem;
    float boomerangSpawnParticlesDistance = 0.25f;
    int aiWormsLayer = 0;  // layer mask
    float aiAngleOffset = 5;
    float aiRayDistance = 15;
    engine::Vec2 aiCheckTarget{0.25f, 1};

    bool IsReturning() const { return _isReturning; }
    bool IsThrown() const { return _isThrown; }
    bool IsAI() const { return _isAi; }
    float NextCheckTarget() const { return _nextCheckTarget; }
    int DestroyCounter() const { return _destroyCounter; }

    // The seat set-up: placed at its seat, the avatar loaded, the joystick listened to.
    engine::Routine Init(std::string playerId, engine::Ref<UI::Joystick> joystick, engine::Vec2 position, bool isAi);

    void Throw(bool isAi);
    // A worm lost a segment to this boomerang.
    void DestroyBall();
    // The first collider on the bot's layers along a ray from the start point; true when there is one.
    bool AIShootRay(engine::Vec2 rayStartPosition, engine::Vec2 rayDirection, bool isLeft,
                    engine::Collider2D*& hitCollider2D) const;

    // The frame work (trail, return to the hand, the bot) and the physics step (the flight).
    void OnUpdate(float deltaTime) override;
    void OnFixedUpdate(float deltaTime) override { MoveControl(deltaTime); }
    void MoveControl(float deltaTime);

protected:
    engine::Transform* AvatarAnchor() const override { return spawnPoint ? spawnPoint.Get() : Body(); }
    JoystickType ControlType() const override { return JoystickType::Click; }
    void OnPress() override { Throw(false); }

private:
    void ToHand();
    void ParticlesControl();
    void AILogic(float deltaTime);
    bool SeesWormComing(engine::Vec2 from, float angle, LineDirection toward) const;

    bool _isReturning = false;
    bool _isThrown = false;
    engine::Vec3 _particlesSpawnPoint{};
    float _bottomCup = 0;
    float _topCup = 0;
    bool _isWantReturn = false;
    bool _isAi = false;
    float _nextCheckTarget = 0;
    int _destroyCounter = 0;
};

// Marks the flying boomerang's collider (tagged "Dart") with its thrower.
class BoomerangLabel : public engine::Behaviour {
public:
    engine::Ref<class Boomerang> boomerang;
    class Boomerang* Boomerang() const { return boomerang.Get(); }
};

} // namespace Quorrel::Frolix::Games::Boomerangs
