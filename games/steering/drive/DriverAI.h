#pragma once
// A bot seat's driver in Drive: it follows the track's waypoints, aiming at a point shifted at
// random near the current one, chooses throttle and steering from the angle between the car's
// heading and that point, and puts the car back on the track when it has been stuck too long.
// Its strength is a row of throttle values by difficulty.
#include <vector>

#include "core/Difficult.h"
#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "games/survival/WalkerBot.h"

namespace Quorrel::Frolix::Games::Drive {

class Driver;
class Drivers;
using General::Enums::Difficult;

// The bots' route: points in driving order.
struct Waypoints {
    std::vector<engine::Vec3> items;
    const std::vector<engine::Vec3>& Items() const { return items; }
};

// On the survival frame's bot: its physics step does nothing, the bot writes once a frame.
class DriverAI : public Survival::WalkerBot {
public:
    struct DifficultData {
        Difficult difficult = Difficult::Medium;
        float fullThrottle = 0;
        float smallThrottle = 0;
    };
    static constexpr float LargeAngleDistance = 90;  // degrees
    static constexpr float SmallAngleDistance = 5;
    static constexpr float MinimalSpeedForBrakes = 0.5f;
    static constexpr float MaximalDistanceStuck = 0.5f;
    // Without a row for the difficulty.
    static constexpr float DefaultFullThrottle = 0.9f, DefaultSmallThrottle = 0.8f;

    // Designer-set.
    engine::Ref<Driver> driver;
    float randomOffset = 1;
    float timeBeforeStuck = 5;  // 0 or less: never stuck
    int minimalDistanceToNextWaypoint = 3;
    std::vector<DifficultData> difficultData;
    bool overrideSteeringSpeed = false;
    int steeringSpeed = 300;

    // The level's call at seating, for an active bot only.
    void Init(Drivers* game);
    void OnUpdate(float dt) override;
    void ResetAIWaypointToClosest();
    void UnSubscribe();

    // The three steps of a frame.
    virtual void EvaluateNextWaypoint();
    virtual void EvaluateDirection();
    virtual void CalculateValues(float dt);
    bool IsStuck();

    engine::Vec3 TargetWaypoint() const { return _targetWaypoint; }
    // Stores `point` shifted at random by up to randomOffset.
    void SetTargetWaypoint(engine::Vec3 point);
    int CurrentWaypoint() const { return _currentWaypoint; }
    float FullThrottle() const { return _fullThrottle; }
    float SmallThrottle() const { return _smallThrottle; }
    float Direction() const { return _direction; }
    float Throttle() const { return _acceleration; }
    float TargetAngle() const { return _targetAngleAbsolute; }
    int NewDirection() const { return _newDirection; }
    // The waypoints of a bot that drives without the level's set-up (tests).
    void SetWaypoints(std::vector<engine::Vec3> waypoints);
    // The play time the stuck rule counts in: the level's, else the engine's scaled time.
    float Now() const;

    void OnDestroy() override { UnSubscribe(); }

private:
    engine::Ref<Drivers> _game;
    float _fullThrottle = DefaultFullThrottle;
    float _smallThrottle = DefaultSmallThrottle;
    std::vector<engine::Vec3> _waypoints;
    int _currentWaypoint = 0;
    float _direction = 0;
    float _acceleration = 0;
    engine::Vec3 _targetWaypoint{};
    float _targetAngleAbsolute = 0;
    int _newDirection = 1;
    float _stuckTime = 0;
    engine::Vec3 _lastPosition{};
    engine::Subscription _respawn = 0;
    engine::Ref<Driver> _subscribed;
};

} // namespace Quorrel::Frolix::Games::Drive
