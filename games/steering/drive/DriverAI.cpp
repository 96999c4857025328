/*
 * Drives one bot car by recomputing a target point, a heading error and a throttle each frame.
 * Init loads the throttles and the route and listens for the car's respawn; OnUpdate then either
 * respawns a stuck car or runs the three steps in order, each reading what the one before it
 * stored. The current waypoint index and the shifted target point change together, both when the
 * car comes near and when a respawn picks a new waypoint.
 */
#include "games/steering/drive/DriverAI.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/SaveManager.h"
#include "engine/base/Random.h"
#include "engine/core/Time.h"
#include "games/steering/drive/Driver.h"
#include "games/steering/drive/Drivers.h"

namespace Quorrel::Frolix::Games::Drive {

using engine::Vec2;
using engine::Vec3;

void DriverAI::Init(Drivers* game) {
    _game = game;
    _fullThrottle = DefaultFullThrottle;
    _smallThrottle = DefaultSmallThrottle;
    const Difficult difficulty = General::Common::SaveManager::Settings().difficult;
    for (const auto& row : difficultData)
        if (row.difficult == difficulty) {
            _fullThrottle = row.fullThrottle;
            _smallThrottle = row.smallThrottle;
            break;
        }
    SetWaypoints(game ? game->aIWaypoints.Items() : std::vector<Vec3>{});
    // Drops the handler of an earlier Init first, so that repeated calls leave one subscription.
    // The car is remembered in _subscribed because driver is a public field and may point
    // elsewhere by the time the handler is removed.
    UnSubscribe();
    if (auto* car = driver.Get()) {
        _subscribed = car;
        _respawn = car->OnRespawn.Subscribe([this] { ResetAIWaypointToClosest(); });
    }
}

void DriverAI::SetWaypoints(std::vector<Vec3> waypoints) {
    _waypoints = std::move(waypoints);
    _currentWaypoint = 0;
    _stuckTime = 0;
    if (auto* car = driver.Get()) _lastPosition = car->Body()->position();
    if (!_waypoints.empty()) SetTargetWaypoint(_waypoints.front());
}

void DriverAI::UnSubscribe() {
    if (auto* car = _subscribed.Get(); car && _respawn) car->OnRespawn.Unsubscribe(_respawn);
    _respawn = 0;
    _subscribed = nullptr;
}

void DriverAI::SetTargetWaypoint(Vec3 point) {
    // Uniform inside the unit circle: a radius by the square root of a uniform draw.
    const float angle = engine::Random::Range(0.f, 2 * std::numbers::pi_v<float>);
    // A draw of 0.25 gives radius 0.5, the inner circle that holds a quarter of the area. Without
    // the root the points would crowd round the waypoint.
    const float radius = std::sqrt(engine::Random::Range(0.f, 1.f));
    _targetWaypoint = {point.x + std::cos(angle) * radius * randomOffset,
                       point.y + std::sin(angle) * radius * randomOffset, point.z};
}

float DriverAI::Now() const {
    if (const Drivers* game = _game.Get()) return game->Timer();
    return engine::Time::time();
}

void DriverAI::OnUpdate(float dt) {
    Driver* car = driver.Get();
    if (!isActive || !car || car->Finished()) return;
    if (const Drivers* game = _game.Get(); game && (!game->GameStarted() || game->GamePaused())) return;
    if (_waypoints.empty()) return;  // the level logged it at load; a bot without a route stands
    if (overrideSteeringSpeed) car->SetSteeringSpeed(float(steeringSpeed));
    // Checked before the steps, so a frame that respawns the car writes no throttle or steering
    // worked out from the place it was stuck at.
    if (IsStuck()) {
        car->Respawn();
        return;
    }
    EvaluateNextWaypoint();
    EvaluateDirection();
    CalculateValues(dt);
    car->SetAcceleration(_acceleration);
    car->SetSteering(_direction);
}

void DriverAI::EvaluateNextWaypoint() {
    const Driver* car = driver.Get();
    if (!car || _waypoints.empty()) return;
    if (Vec3::Distance(car->Body()->position(), _targetWaypoint) >= float(minimalDistanceToNextWaypoint)) return;
    // Wraps round at the end of the route: with four waypoints, index 3 is followed by 0.
    _currentWaypoint = (_currentWaypoint + 1) % int(_waypoints.size());
    SetTargetWaypoint(_waypoints[std::size_t(_currentWaypoint)]);
}

void DriverAI::EvaluateDirection() {
    const Driver* car = driver.Get();
    if (!car) return;
    const Vec3 at = car->Body()->position();
    const Vec2 v{_targetWaypoint.x - at.x, _targetWaypoint.y - at.y};
    const Vec2 u = car->Up();
    const float lengths = v.Length() * u.Length();
    // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp. A car
    // standing on its target has no direction to it and counts as facing it.
    _targetAngleAbsolute =
        lengths < 1e-15f
            ? 0.f
            : std::acos(std::clamp((v.x * u.x + v.y * u.y) / lengths, -1.f, 1.f)) * 180.f / std::numbers::pi_v<float>;
    // The sign of the cross product of heading and target: heading (0, 1) with the target at (-1,
    // 0), to the left, gives 1, and to the right gives -1.
    _newDirection = v.y * u.x - v.x * u.y >= 0 ? 1 : -1;
}

void DriverAI::CalculateValues(float) {
    const Driver* car = driver.Get();
    const float speed = car ? car->Speed() : 0.f;
    // Three bands: 120 degrees falls here, 40 in the middle one, and 5 or less drives straight at
    // full throttle.
    if (_targetAngleAbsolute > LargeAngleDistance) {
        _direction = float(-_newDirection);
        _acceleration = speed > MinimalSpeedForBrakes ? -_fullThrottle : _smallThrottle;
    } else if (_targetAngleAbsolute > SmallAngleDistance) {
        _direction = float(_newDirection);
        _acceleration = _smallThrottle;
    } else {
        _direction = 0;
        _acceleration = _fullThrottle;
    }
}

bool DriverAI::IsStuck() {
    if (timeBeforeStuck <= 0) return false;
    const Driver* car = driver.Get();
    if (!car) return false;
    const Vec3 at = car->Body()->position();
    if (Vec3::Distance(at, _lastPosition) >= MaximalDistanceStuck) {
        _lastPosition = at;
        _stuckTime = 0;
        return false;
    }
    const float now = Now();
    // Zero means that no wait is running. If the car stops making ground at 12 s with a limit of
    // 5, the first frame past 17 s reports it stuck.
    if (_stuckTime == 0) _stuckTime = now;
    if (now > _stuckTime + timeBeforeStuck) {
        _stuckTime = 0;
        return true;
    }
    return false;
}

void DriverAI::ResetAIWaypointToClosest() {
    const Driver* car = driver.Get();
    if (!car) return;
    const Vec3 at = car->Body()->position();
    const Vec2 up = car->Up();
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < int(_waypoints.size()); ++i) {
        const Vec3& w = _waypoints[std::size_t(i)];
        // Skips points level with or behind the car, so a nearer waypoint already passed can't
        // turn it round. If none lies ahead, the present target stays.
        if ((w.x - at.x) * up.x + (w.y - at.y) * up.y <= 0) continue;
        const float d = Vec3::Distance(w, at);
        if (best < 0 || d < bestDistance) best = i, bestDistance = d;
    }
    if (best < 0) return;
    _currentWaypoint = best;
    SetTargetWaypoint(_waypoints[std::size_t(best)]);
}

} // namespace Quorrel::Frolix::Games::Drive
