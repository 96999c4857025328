#pragma once
// A seat's wagon: it runs at a steady speed round a ring about the arena centre with the seat's
// character in it, always facing the centre. A tap fires inward and reverses it; two wagons
// meeting head-on both reverse. It holds up to three balls and gets one back each second,
// stores shot pickups (the last taken fires first), grows or shrinks by the size pickups and is
// wrecked by one ball.
#include <string>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "games/arena/ArenaPawn.h"
#include "games/onebutton/wagons/WagonsTuning.h"
#include "ui/game/BallImages.h"

namespace Quorrel::Frolix::Games::Wagons {

class Wagons;

class Wagon : public Arena::ArenaPawn {
public:
    using Size = WagonSize;

    // Designer-set (body, player: the base's).
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    float radius = 6.6f;  // of the ring
    float speed = 3;      // along the ring, units per second
    // Nodes whose local scale is the body's drawn size (each holds a sprite one unit across).
    std::vector<engine::Ref<engine::Transform>> bodyRenderers;
    engine::Ref<engine::Transform> sitPoint;
    engine::Ref<engine::Transform> aimPoint;  // fires along its up direction
    float shotPower = 20;
    engine::Ref<engine::ParticleSystem> shotParticle;
    engine::Vec3 shadowOffset{};
    std::vector<engine::Ref<engine::Transform>> shadowBodies;
    std::vector<engine::Ref<engine::ParticleSystem>> particlesLeft;   // while counter-clockwise
    std::vector<engine::Ref<engine::ParticleSystem>> particlesRight;  // while clockwise
    float dieTime = 0.5f;
    engine::Curve dieMoveCurve = engine::Curve::Linear(0, 0, 1, 1);
    engine::Curve dieScaleCurve = engine::Curve::Linear(0, 0, 1, 1);
    float dieDistance = 2.5f;
    float dieScale = 0.5f;
    std::vector<WagonSizeData> sizeData;
    float resizeDuration = 0.5f;
    float aimAngle = 30;     // full width of the homing cone, degrees
    float tripleAngle = 10;  // between neighbouring balls of the fan, degrees
    int ballCap = 3;
    float ballsRenewTime = 1;
    int stepInsideCountLimit = 5;

    engine::Routine Init(std::string playerId, engine::Ref<UI::Joystick> joystick, Wagons& game,
                         UI::BallImages* ballImages);

    bool IsDead() const { return _dead; }
    float Speed() const { return speed; }
    float Radius() const { return radius; }
    bool Clockwise() const { return _clockwise; }
    float Angle() const { return _angle; }
    bool CanShoot() const { return _currentBalls > 0; }
    int Balls() const { return _currentBalls; }
    Size CurrentSize() const { return _currentSize; }
    const std::vector<BonusKind>& StoredBonuses() const { return _activeBonuses; }
    engine::Vec2 ColliderSize() const { return boxCollider2D ? boxCollider2D->size() : engine::Vec2{}; }

    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;
    // The tap: fires when play runs, the wagon is whole and holds a ball.
    void Shot();
    void ChangeDirection();
    void ApplyBonus(BonusKind type);
    void ApplySize(Size size, bool instant);
    void Die();
    static bool AreMovingTowardsEachOther(const Wagon& wagon1, const Wagon& wagon2);
    // The colour's start point on the ring, facing the centre.
    void PlaceToStartPosition();

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;

protected:
    engine::Transform* AvatarAnchor() const override { return sitPoint ? sitPoint.Get() : Body(); }
    std::string AvatarPose() const override { return "Sit"; }
    JoystickType ControlType() const override { return JoystickType::Click; }
    void OnPress() override { Shot(); }
    void ResetState() override;

private:
    void PlaceOnRing(float angle);
    void PlaceShadows();
    void Bump(Wagon& other);
    void FireAt(BonusKind kind, engine::Vec2 p, float q, engine::Vec2 v);
    engine::Routine Resize(WagonSizeData to, bool instant);
    engine::Routine DieRoutine();

    Wagons* _game = nullptr;
    engine::Ref<UI::BallImages> _ballImages;
    Size _currentSize = Size::Small;
    engine::RoutineHandle _resizeCoroutine;
    bool _clockwise = false;
    bool _touched = false;
    bool _dead = false;
    std::vector<BonusKind> _activeBonuses;  // a stack: the back fires first
    int _currentBalls = 3;
    float _reloadTimer = 0;
    int _stepInsideCount = 0;
    float _angle = 0;
};

} // namespace Quorrel::Frolix::Games::Wagons
