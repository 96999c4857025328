#pragma once
// A swimming decor animal (the shark): a body that swims forward at a steady speed and turns
// toward its target, and a chain of bones that bend behind the head one after another and wave
// like a tail. Where it swims is its mode: roaming between random points of an area (and, when
// the game gives a prey finder, to a prey), or a cycle of path points. It stands still while
// the time scale is 0. A game either drives it (Initialize, then OnUpdate each frame) or lets it
// drive itself.
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Quorrel::Frolix::Games::Arena {

enum class SwimMode {
    Roaming,    // random points inside the area shrunk to 85 %; a prey first when one is found
    PathCycle,  // the path points in turn
};

class Swimmer : public engine::Behaviour {
public:
    struct BoneInfo {
        engine::Ref<engine::Transform> bone;  // designer-set, the head's first
        float turnLimit = 30;                 // degrees of bend at a full turn
        bool waved = true;

        bool finished = false;  // the bend has reached its goal
        float angle = 0;        // current bend, degrees
        float distance = 0;     // to the previous bone (the body for the first)
        int targetTurn = 0;     // the turn this bone follows
    };

    // Designer-set.
    engine::Ref<engine::Transform> body;  // swims along its own up direction; own transform when unset
    std::vector<BoneInfo> bones;          // at least three
    float moveSpeed = 1.5f;               // units per second
    float turnSpeed = 90;                 // degrees per second, also the bones' bending speed
    float speedRatio = 1;
    float waveSpeed = 5;        // radians per second
    float waveFrequency = 0.5f;  // phase step along the chain
    float waveAmplitude = 5;    // degrees
    float stoppingDistance = 0.25f;
    float toleranceAngle = 2;
    SwimMode mode = SwimMode::Roaming;
    // Roaming.
    engine::Vec2 minArea{-5, -5}, maxArea{5, 5};
    engine::Vec2 changeTargetTimer{3, 5};  // after a turn, until a new roaming point may be chosen
    std::function<std::optional<engine::Vec2>()> findPrey;  // empty: it never hunts
    // PathCycle.
    std::vector<engine::Ref<engine::Transform>> path;
    bool useCanChangeTurn = true;  // off: a turn may end and a new one begin before the bones are straight
    // Initialise and update itself from its own frame callbacks.
    bool selfDriven = false;

    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    bool IsInitialized() const { return _initialized; }
    engine::Vec2 Target() const { return _target; }
    bool TargetsPrey() const { return _targetPlayer; }
    int TurnInput() const { return _turnInput; }
    float Length() const { return _length; }

    // Measures the bones and picks the first target.
    void Initialize();
    void OnUpdate(float dt, float time);
    // The prey it swam to is gone; it roams again at its next choice.
    void PreyEaten() { _targetPlayer = false; }

    void Start() override;
    void Update() override;

private:
    void CalcInputs(float dt, float time);
    void Control();
    void Movement();
    bool IsComplete() const;
    bool IsOutside() const;
    bool CanChangeTarget() const;
    bool TryFindNextTarget(engine::Vec2& target);
    void TurnToward(engine::Vec2 target);
    engine::Vec2 PathPoint(int index) const;

    float _moveSpeed = 0, _turnSpeed = 0, _waveSpeed = 0;
    int _turnInput = 0;
    bool _canChangeTurn = false;
    float _length = 0;
    engine::Vec2 _target{};
    bool _targetPlayer = false;
    float _changeTargetTimer = 0;
    int _targetIndex = 0;
    bool _initialized = false;
};

} // namespace Quorrel::Frolix::Games::Arena
