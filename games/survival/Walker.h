#pragma once
// A joystick-driven character of the survival and steering games: it walks at `speed` along
// the wanted direction, faces it, and runs its "Run" animation while it moves. A person's drag
// or the bot writes the direction. Nothing moves while the match is paused or not started, or
// once the walker is out; only its shadow keeps to its body.
#include "engine/base/Types.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/arena/ArenaPawn.h"

namespace Quorrel::Frolix::Games::Survival {

class Walker : public Arena::ArenaPawn {
public:
    // A shorter direction stands still.
    static constexpr float MoveThreshold = 0.1f;

    // Designer-set.
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    engine::Ref<engine::Transform> shadow;
    engine::Vec2 offset{};  // from the body to the shadow
    float speed = 4;

    engine::Rigidbody2D* RigidBody2D() const { return rigidBody2D.Get(); }
    engine::Vec2 Direction() const { return _direction; }
    void SetDirection(engine::Vec2 direction) { _direction = direction; }
    bool IsDead() const { return _dead; }
    bool IsMoving() const { return _isMoving; }

    // The walker step, each physics step of the running match.
    void OnFixedUpdate(float dt) override;

    // The game's hazard caught the walker; once.
    void Die();

    // The z angle, 0 to 360 degrees, that turns the character's up side along the direction.
    static float FacingAngle(engine::Vec2 direction);
    // The velocity for a wanted direction: normalised times speed, or zero when too short.
    static engine::Vec2 WalkVelocity(engine::Vec2 direction, float speed);

protected:
    std::string AvatarPose() const override { return {}; }
    bool SortsByColour() const override { return true; }
    void ResetState() override;
    void OnPress() override;
    void OnDrive(engine::Vec2 direction) override;
    void OnRelease(bool playing) override;
    // The game's own fall after the death's common steps.
    virtual void OnDied() {}

private:
    void PlaceShadow();
    void SetAnimatorBool(const char* name, bool value);

    engine::Vec2 _direction{};
    bool _isMoving = false;
    bool _dead = false;
};

} // namespace Quorrel::Frolix::Games::Survival
