/*
 * Steers a body toward a target point and bends a chain of bones after it. On each update
 * CalcInputs scales the speeds and checks whether the leading bones have settled, Control ends a
 * turn or picks the next target, and Movement moves the body and passes the bend down the chain.
 * The turn input (-1, 0 or 1) links the last two steps. Initialize must run first, since OnUpdate
 * does nothing until it has.
 */
#include "games/arena/Swimmer.h"

#include <cmath>
#include <limits>

#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"

namespace Quorrel::Frolix::Games::Arena {

using engine::Vec2;
namespace M = engine::MathUtil;

namespace {
// The tolerance is relative: about 0.00003 for a bend near 30. Against a goal of 0 the difference
// is as large as the angle itself, so the angle has to be practically 0.
bool NearlyEqual(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) < std::max(0.000001f * scale, 8 * std::numeric_limits<float>::denorm_min());
}
} // namespace

Vec2 Swimmer::PathPoint(int index) const {
    const auto* p = path.empty() ? nullptr : path[std::size_t(index) % path.size()].Get();
    return p ? p->position().xy() : Vec2{};
}

void Swimmer::Initialize() {
    engine::Transform* b = Body();
    if (mode == SwimMode::PathCycle && !path.empty()) {
        const int start = engine::Random::Range(0, int(path.size()));
        if (auto* p = path[std::size_t(start)].Get()) {
            b->SetPosition(p->position());
            b->SetEulerAngles(p->eulerAngles());
        }
        _targetIndex = (start + 1) % int(path.size());
        _target = PathPoint(_targetIndex);
    }
    // An unset bone takes the previous position and adds 0. The length must be known before the
    // first target is sought, because targets nearer than it are refused.
    _length = 0;
    engine::Vec3 previous = b->position();
    for (auto& info : bones) {
        const engine::Vec3 at = info.bone ? info.bone->position() : previous;
        info.distance = engine::Vec3::Distance(at, previous);
        _length += info.distance;
        previous = at;
    }
    if (mode == SwimMode::Roaming) TryFindNextTarget(_target);
    _initialized = true;
}

void Swimmer::Start() {
    if (selfDriven && !_initialized) Initialize();
}

void Swimmer::Update() {
    if (selfDriven && _initialized) OnUpdate(engine::Time::deltaTime(), engine::Time::time());
}

void Swimmer::OnUpdate(float dt, float time) {
    if (!_initialized) return;
    CalcInputs(dt, time);
    Control();
    Movement();
}

void Swimmer::CalcInputs(float dt, float time) {
    _changeTargetTimer -= dt;
    // The bones' flags come from the previous update's Movement. With the gate in force, fewer
    // than three bones would never let a turn end.
    if (mode == SwimMode::PathCycle && !useCanChangeTurn) _canChangeTurn = true;
    else _canChangeTurn = bones.size() >= 3 && bones[0].finished && bones[1].finished && bones[2].finished;
    _moveSpeed = moveSpeed * speedRatio * dt;
    _turnSpeed = turnSpeed * speedRatio * dt;
    _waveSpeed = speedRatio * waveSpeed * time;
}

void Swimmer::TurnToward(Vec2 target) {
    engine::Transform* b = Body();
    const Vec2 direction = target - b->position().xy();
    // With up (0, 1) and a target to the left at (-1, 0) the cross product is 1, so the turn is 1.
    // A target straight ahead or behind also gives 1.
    _turnInput = Vec2::Cross(b->up(), direction) >= 0 ? 1 : -1;
}

void Swimmer::Control() {
    engine::Transform* b = Body();
    if (_turnInput != 0) {
        const Vec2 up = b->up().Normalized();
        const Vec2 to = (_target - b->position().xy()).Normalized();
        // Rounding can push the dot product just past 1, where acos gives NaN and the turn would
        // not end on that update.
        const float angle = std::acos(M::Clamp(Vec2::Dot(up, to), -1.f, 1.f)) * 180.f / float(M_PI);
        if (angle <= toleranceAngle && _canChangeTurn) {
            if (mode == SwimMode::Roaming)
                _changeTargetTimer = engine::Random::Range(changeTargetTimer.x, changeTargetTimer.y);
            _turnInput = 0;
        }
        return;
    }
    if (mode == SwimMode::PathCycle) {
        if (path.empty() || !_canChangeTurn || Vec2::Distance(b->position().xy(), _target) > stoppingDistance) return;
        _targetIndex = (_targetIndex + 1) % int(path.size());
        _target = PathPoint(_targetIndex);
        TurnToward(_target);
        return;
    }
    if (!(IsComplete() || IsOutside() || CanChangeTarget())) return;
    Vec2 next;
    // The search writes to a local, so after six failed tries the old target stays and the next
    // update tries again.
    if (!TryFindNextTarget(next)) return;
    _target = next;
    TurnToward(_target);
}

bool Swimmer::IsComplete() const {
    return _canChangeTurn && Vec2::Distance(Body()->position().xy(), _target) <= stoppingDistance;
}

bool Swimmer::IsOutside() const {
    const Vec2 p = Body()->position().xy();
    return _canChangeTurn && (p.x < minArea.x || p.y < minArea.y || p.x > maxArea.x || p.y > maxArea.y);
}

bool Swimmer::CanChangeTarget() const { return !_targetPlayer && _changeTargetTimer <= 0; }

bool Swimmer::TryFindNextTarget(Vec2& target) {
    const Vec2 at = Body()->position().xy();
    if (findPrey)
        if (auto prey = findPrey(); prey && Vec2::Distance(*prey, at) > _length) {
            target = *prey;
            _targetPlayer = true;
            return true;
        }
    _targetPlayer = false;
    for (int i = 0; i < 6; ++i) {
        target = {engine::Random::Range(minArea.x * 0.85f, maxArea.x * 0.85f),
                  engine::Random::Range(minArea.y * 0.85f, maxArea.y * 0.85f)};
        if (Vec2::Distance(target, at) > _length) return true;
    }
    // Kept as it always was: a point at the body length from the origin, not from the swimmer.
    target = Body()->up() * _length;
    return false;
}

void Swimmer::Movement() {
    engine::Transform* b = Body();
    b->SetPosition(b->position() + engine::Vec3{b->up() * _moveSpeed, 0});
    b->Rotate(_turnSpeed * float(_turnInput));
    for (std::size_t i = 0; i < bones.size(); ++i) {
        BoneInfo& info = bones[i];
        // A bone takes over the turn of the one before it once that one has reached its goal, so a
        // bend travels from head to tail.
        if (i == 0) info.targetTurn = _turnInput;
        else if (bones[i - 1].finished) info.targetTurn = bones[i - 1].targetTurn;
        const float goal = info.turnLimit * float(info.targetTurn);
        info.angle = M::MoveTowards(info.angle, goal, _turnSpeed);
        info.finished = NearlyEqual(info.angle, goal);
        float z = -info.angle;
        if (info.waved) {
            // The wave fades with the bend: at 15 of 30 degrees half of it is left, at 30 none. A
            // limit of 0 would divide by zero, hence the separate case.
            const float straight = info.turnLimit != 0 ? 1 - std::fabs(info.angle / info.turnLimit) : 1;
            z += std::sin(_waveSpeed - waveFrequency * info.distance * float(i)) * waveAmplitude * straight;
        }
        if (auto* bone = info.bone.Get()) bone->SetLocalEulerAngles({0, 0, z});
    }
}

} // namespace Quorrel::Frolix::Games::Arena
