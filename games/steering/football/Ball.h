#pragma once
// The one ball of Football. It remembers the last seat that kicked it and the one before, which
// decide who a goal counts for; both start as Blue and carry over from one rally to the next.
#include "core/Players.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Rigidbody2D.h"

namespace Quorrel::Frolix::Games::Football {

using General::Enums::Players;

class Ball : public engine::Behaviour {
public:
    // The linear drag of the ball in play.
    static constexpr float PlayDrag = 1;

    // Designer-set.
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    engine::Ref<engine::Transform> body;  // the picture
    float ballRadius = 1;
    float ballSpeed = 5;  // multiplier of the rolling spin

    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    engine::Rigidbody2D* RigidBody2D() const { return rigidBody2D.Get(); }
    Players Player() const { return _current; }
    // A new kicker moves the last one to the previous kicker; the same one changes nothing.
    void SetPlayer(Players player);
    Players PreviousPlayer() const { return _previous; }

    // Back to the centre spot, still.
    void ResetGame();

    void Start() override;
    // The roll: the picture turns at the speed the ball rolls. A turn about an axis in the pitch
    // would only squash a flat picture, so it turns about the view axis at the same rate.
    void Update() override;

private:
    Players _current = Players::Blue;
    Players _previous = Players::Blue;
    float _size = 0;  // circumference
};

} // namespace Quorrel::Frolix::Games::Football
