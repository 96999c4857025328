#pragma once
// Wagons' balls, pickup and effects: the family's models with Wagons' hit rules. A ball wrecks
// the first living wagon it touches, its shooter's own too; balls of two seats destroy each
// other, balls of one seat pass through each other.
#include "core/Players.h"
#include "core/TimedEffect.h"
#include "games/onebutton/CannonBalls.h"
#include "games/onebutton/wagons/WagonsTuning.h"

namespace Quorrel::Frolix::Games::Wagons {

using General::Enums::Players;

class Wagon;
class Wagons;

class CannonBall : public OneButton::CannonBall {
public:
    Players Player() const { return _player; }

    // Launched for a seat; nothing is ignored, the shooter's wagon included.
    void Shot(Players player, engine::Vec2 position, float rotation, engine::Vec2 velocity);
    // The other ball of a crossing already handled it.
    void MarkTouched() { _touched = true; }

protected:
    void OnHit(engine::Collider2D& other) override;

private:
    Players _player = Players::Blue;
    bool _touched = false;
};

// Homes on the wagon it was fired at.
class AimCannonBall : public CannonBall {
public:
    OneButton::Homing homing;

    void Shot(Players player, engine::Vec2 position, float rotation, engine::Vec2 velocity, Wagon& target);
    void Hide() override;
    void FixedUpdate() override;
};

// A flash that pops up and shrinks away well before the effect hides.
class PuffEffect : public General::Common::TimedEffect {
public:
    engine::Ref<engine::Transform> look;
    float puffTime = 0.4f;

    void Update() override;
    // Gone at once.
    void Hide() { gameObject().SetActive(false); }

protected:
    void OnShow() override { _age = 0; }

private:
    float _age = 0;
};

// The wreck left where a destroyed wagon vanished.
class DieEffect : public General::Common::TimedEffect {
public:
    DieEffect() { hideTime = 3; }
};

class ExplosionEffect : public PuffEffect {
public:
    ExplosionEffect() { hideTime = 3; }
};

// Where two wagons bumped.
class SparkleEffect : public PuffEffect {
public:
    SparkleEffect() {
        hideTime = 1;
        puffTime = 0.3f;
    }
};

// The pickup on the ring; any wagon that touches it takes it, a dying one too.
class Bonus : public OneButton::FloatingPickup {
public:
    using Type = BonusKind;
    Type BonusType() const { return Type(KindIndex()); }
    void Apply(Wagon& wagon);

protected:
    void OnTouched(engine::Collider2D& other) override;
};

// The wagon a collider belongs to, when it is tagged "Player".
Wagon* WagonOf(engine::Collider2D& other);

} // namespace Quorrel::Frolix::Games::Wagons
