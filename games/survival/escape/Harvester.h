#pragma once
// The harvester drives right through the field behind the characters: the further the rearmost
// one leads, the faster it goes. It bursts the bales and catches whoever it touches.
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/survival/escape/EscapeField.h"

namespace Quorrel::Frolix::Games::Escape {

class Harvester : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    float movingSpeed = 5;
    float speedDistance = 40;      // the lead at which the extra speed is full
    engine::Vec2 speedRatio{};     // extra speed at no lead (x) and at full lead (y)
    Axis axis = Axis::Z;
    engine::Ref<engine::Transform> blades;
    float bladesSpeed = 1;         // degrees per second

    // The speed it eases toward at a lead of the rearmost character over the blades.
    float TargetSpeed(float lead) const;
    // One physics step of the running match.
    void OnUpdate(float dt);
    // The skip: it stands where it is.
    void Stop();
    bool Stopped() const { return _stopped; }
    float BladesX() const;

    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    bool _stopped = false;
};

} // namespace Quorrel::Frolix::Games::Escape
