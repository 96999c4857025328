#pragma once
// A seat's pawn on the hex floor: it walks at a fixed speed along its drive input (the
// joystick's or the bot's), cracks every tile it enters and falls once no walkable tile is under
// it. The level steps it in the physics tick.
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/arena/ArenaPawn.h"

namespace Quorrel::Frolix::Games::Break {

class Break;

class Breaker : public Arena::ArenaPawn {
public:
    static constexpr float MoveThreshold = 0.1f;  // a shorter input leaves the pawn standing

    // Designer-set.
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    engine::Ref<engine::Transform> shadow;
    engine::Vec2 offset{0.1f, -0.1f};
    float speed = 4;

    engine::Rigidbody2D* RigidBody2D() const { return rigidBody2D.Get(); }
    engine::Vec2 Direction() const { return DriveInput(); }
    bool IsMoving() const { return _isMoving; }
    bool IsDead() const { return _dead; }

    // Movement and the floor test, each physics step while the match runs.
    void OnFixedUpdate(float dt) override;
    // True when any walkable collider is under the body; a new tile under it is stepped on.
    bool OnTile();
    void Die();

protected:
    std::string AvatarPose() const override { return ""; }
    bool SortsByColour() const override { return true; }
    void ResetState() override;

private:
    static engine::Routine Fall(engine::Ref<Breaker> self, engine::Vec2 direction);
    void SetAnimatorBool(const std::string& name, bool value);

    bool _isMoving = false;
    bool _dead = false;
    int _walkable = 0;
    engine::Ref<engine::Collider2D> _lastTile;
};

} // namespace Quorrel::Frolix::Games::Break
