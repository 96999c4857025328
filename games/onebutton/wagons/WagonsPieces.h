#pragma once
// Wagons' balls, pickup and effects: the family's models with Wagons' hit rules. A ball wrecks
// the first living wagon it touches, its shooter's own too; balls of two seats destroy each
// other, balls of one seat pass through each other.
#include "core/Players.h"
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
class AimCannonBall : public OneButton::HomingBall<CannonBall> {
public:
    void Shot(Players player, engine::Vec2 position, float rotation, engine::Vec2 velocity, Wagon& target);
};

using OneButton::PuffEffect;

// The wreck left where a destroyed wagon vanished.
class DieEffect : public General::Common::TimedEffect {
public:
    DieEffect() { hideTime = 3; }
};

class ExplosionEffect : public PuffEffect {
public:
    ExplosionEffect() {
        hideTime = 3;
        puffTime = 0.4f;
    }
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
