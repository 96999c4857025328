#pragma once
// The bot of a BattleCity seat: it picks a goal by one roll (a pickup, an enemy tank, a random
// point, or standing still), drives there along its agent's path in four directions, turning
// only on the 0.5 grid, looks ahead with a ray every frame to fire at tanks and breakable walls,
// and notices when it stands stuck.
#include <optional>

#include "engine/base/Types.h"
#include "engine/navigation/NavAgent.h"
#include "games/arena/ArenaBot.h"
#include "games/arena/battlecity/BattleCityTuning.h"

namespace Quorrel::Frolix::Games::BattleCity {

class BattleCity;
class Tank;

class TankAI : public Arena::ArenaBot {
public:
    enum class State { None = -1, Idle = 0, Bonus = 1, Patrol = 2, Follow = 3, Escape = 4, Stuck = 5,
                       PreShooting = 6, PostShooting = 7 };
    static constexpr float MaximalDistanceStuck = 0.25f;
    static constexpr float RayLength = 13;

    // Designer-set.
    engine::Ref<Tank> tank;
    engine::Ref<engine::NavAgent> agent;
    float activeDistance = 6;
    float stoppingDistance = 0.15f;
    float timeBeforeStuck = 0.5f;

    engine::NavAgent* Agent() const { return agent.Get(); }
    State GetState() const { return _state; }
    void SetState(State state) { _state = state; }
    engine::Vec2 TargetPosition() const { return _targetPosition; }
    engine::Vec2 ActiveDirection() const { return _activeDirection; }
    int TurnTries() const { return _turnTries; }
    // The search radius: activeDistance x 2 at Hard, x 1.5 at Medium, else x 1.
    float ActiveDistance() const;

    void Init(BattleCity& level);
    void OnUpdate(float dt) override;

    // ---- The steps, each one frame's work. ----
    State RefreshState();
    State RefreshState(int roll);
    // True when it fired or decided to.
    bool Shooting();
    // The shooting decision for what the ray met: `hitTag` "Player" or "Obstacle".
    bool WantsToShoot(const std::string& hitTag, float distance, engine::Vec2 hitPoint, int roll) const;
    void Movement();
    bool StateCompleted() const;
    bool IsStuck();
    // The turn rule: d is taken now, or the tank drives on straight.
    void Steer(engine::Vec2 d);

private:
    bool TryBonus();
    // The nearest other tank within `within` it can reach.
    bool TryFollow(float within);
    // Only one other tank is still in play.
    bool InDuel() const;
    void Patrol();
    void Idle();
    bool IsNavMeshReachable(engine::Vec2 target) const;
    std::optional<engine::Vec2> GetRandomPoint(engine::Vec2 center, float max) const;
    void RefreshTarget(engine::Vec2 point);
    void RefreshTarget();
    void HoldStill();
    float Now() const;
    int Difficulty() const;

    engine::Ref<BattleCity> _game;
    engine::Vec2 _targetPosition{};
    engine::Ref<engine::Transform> _targetBody;
    float _nextStateUpdate = 0;
    engine::Vec2 _activeDirection{};
    engine::Vec2 _lastTurnPosition{};
    int _turnTries = 0;
    engine::Vec2 _lastStuckPosition{};
    engine::Vec2 _blocked{};  // the way it was driving when it got stuck
    float _stuckTime = 0;
    State _state = State::None;
};

} // namespace Quorrel::Frolix::Games::BattleCity
