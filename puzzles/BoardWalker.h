#pragma once
// A seat's character on a board, walking from spot to spot: its avatar loaded at run time, a
// navigation agent that only plans the way (it never moves the object), and a dynamic body
// without gravity driven each physics step towards the agent's wish, the facing blending
// smoothly after it. The board calls OnUpdate and OnFixedUpdate of every walker not arrived.
// A walk that cannot reach its slot in three times the straight-line time plus 2 s is ended by
// placing the walker there, so a turn never stalls.
#include <memory>
#include <string>
#include <vector>

#include "core/Players.h"
#include "core/avatar/Avatar.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::Puzzles {

class BoardWalker : public engine::Behaviour {
public:
    using Players = General::Enums::Players;

    // The layer of the walkers' bodies: they pass through one another.
    static constexpr int WalkerLayer = 9;
    // Seconds added to the walk's allowance beyond three times its straight-line time.
    static constexpr float StallMargin = 2;
    // How far the agent's mesh point may lie from the body before the walker counts as off the mesh.
    static constexpr float OffMeshDistance = 0.5f;

    // Designer-set.
    Players player = Players::Blue;
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Transform> shadow;
    engine::Vec2 offset{0, -0.1f};
    float moveSpeed = 4;
    float rotationSpeed = 4;
    float animationSpeed = 0.75f;
    // Options of the boards: the animator bool "Stay" while standing, and a random start of the
    // avatar's animation so that walkers do not move in step.
    bool stayPose = false;
    bool randomAnimationStart = false;

    Players Player() const { return player; }
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    engine::Rigidbody2D* RigidBody2D() const { return rigidBody2D.Get(); }
    General::Common::Avatar* GetAvatar() const { return _avatar.Get(); }
    bool IsMoving() const { return _moving; }
    bool IsCompleted() const { return _completed; }
    engine::Vec2 Point() const { return _point; }
    float Rotation() const { return _rotation; }
    engine::Vec2 Direction() const { return _direction; }
    // Walks ended by the stall guard.
    int Stalls() const { return _stalls; }
    // Within this distance of its slot the walker heads straight for it: about the radius of the
    // turn its rotation speed allows at its move speed.
    float ArrivalRadius() const;

    // Loads the avatar and places the walker where the scene put it.
    engine::Routine Init(std::string playerId);
    engine::Routine Init(std::string playerId, float positionX, float positionY, float rotationZ);

    void MoveTo(engine::Vec2 point, float rotation);
    void PlaceTo(engine::Vec2 point, float rotation);
    void Stop();
    void Win();
    void SetWalkableCost(bool bonus);

    void OnUpdate(float deltaTime);
    void OnFixedUpdate(float deltaTime);
    // The body turns to face its walk, but our avatars are drawn from the front: they stay upright.
    void LateUpdate() override;

    // A walker object with its body, agent, shadow and layer set up under `parent`.
    static BoardWalker* Create(engine::Transform* parent, Players player);

private:
    static engine::Routine SetUp(engine::Ref<BoardWalker> self, std::string playerId, float x, float y, float angle);
    void EnableAgent();
    void UpdatePosition(float dt);
    void UpdateRotation(float dt);
    void UpdateAnimation(float dt);

    engine::Ref<General::Common::Avatar> _avatar;
    std::vector<engine::Ref<engine::Renderer>> _renderers;
    bool _moving = false;
    bool _completed = true;
    engine::Vec2 _direction{};
    engine::Vec2 _point{};
    float _rotation = 0;
    float _walkTime = 0;
    float _walkAllowance = 0;
    int _stalls = 0;
};

} // namespace Quorrel::Frolix::Puzzles
