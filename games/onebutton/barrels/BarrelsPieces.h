#pragma once
// Barrels' balls, pickup, effects and shark: the family's models with Barrels' hit rules.
#include "games/arena/Swimmer.h"
#include "games/onebutton/CannonBalls.h"
#include "games/onebutton/barrels/BarrelsTuning.h"

namespace Quorrel::Frolix::Games::Barrels {

class Barrel;
class Barrels;

// A ball hits every barrel afloat that it passes through and flies on to the water's edge.
class CannonBall : public OneButton::CannonBall {
public:
    BonusKind type = BonusKind::None;  // which requests this ball answers
    BonusKind Type() const { return type; }

protected:
    void OnHit(engine::Collider2D& other) override;
};

// Homes on the barrel it was fired at.
class AimCannonBall : public OneButton::HomingBall<CannonBall> {
public:
    void Shot(engine::Vec2 position, float rotation, engine::Vec2 velocity, engine::Collider2D* ignore, Barrel& target);
};

// Two balls on a chain that open to 2 x maxSize and spin.
class ChainCannonBall : public CannonBall {
public:
    engine::Ref<engine::Transform> leftBall, rightBall;
    engine::Ref<engine::SpriteRenderer> chainSpriteRenderer;
    engine::Ref<engine::BoxCollider2D> box;
    float rotateSpeed = 360;  // degrees per second
    OneButton::ChainOpening opening;

    void Shot(engine::Vec2 position, float rotation, engine::Vec2 velocity, engine::Collider2D* ignore) override;
    void Hide() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Open(float halfSize);
};

using OneButton::PuffEffect;

class ShotEffect : public PuffEffect {
public:
    ShotEffect() { hideTime = 3; }
};

class DestroyEffect : public PuffEffect {
public:
    DestroyEffect() { hideTime = 3; }
};

// The floating pickup; a barrel that touches it (sunk or not) holds its kind.
class Bonus : public OneButton::FloatingPickup {
public:
    using Type = BonusKind;
    Type BonusType() const { return Type(KindIndex()); }
    void Apply(Barrel& barrel);

protected:
    void OnTouched(engine::Collider2D& other) override;
};

// The shark roams the water and swims to a sunk barrel to eat it.
class Shark : public Arena::Swimmer {
public:
    void Initialize(Barrels& game);
};

// The shark's mouth: eats any fully sunk barrel it touches.
class SharkTrigger : public engine::Behaviour {
public:
    engine::Ref<Shark> shark;
    int eaten = 0;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

} // namespace Quorrel::Frolix::Games::Barrels
