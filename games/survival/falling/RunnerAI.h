#pragma once
// A seat's bot in Falling: it walks its runner over the floor by a navigation agent, roaming
// from one random tile to the next while the floor is calm, and keeping to tiles that stay up
// from the moment the level marks a pattern (OnShake) until the floor is whole again (OnStop).
// Off the mesh (on a tile of the pattern) it heads straight for its goal. It reads no
// difficulty.
#include <optional>

#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/navigation/NavAgent.h"
#include "games/survival/WalkerBot.h"

namespace Quorrel::Frolix::Games::Falling {

class Falling;
class Runner;

class RunnerAI : public Survival::WalkerBot {
public:
    // A point of the mesh this close counts as under the runner.
    static constexpr float OnMeshDistance = 0.1f;

    // Designer-set. The bot object rides on its runner, so its own position is the runner's.
    engine::Ref<Runner> runner;
    engine::Ref<engine::NavAgent> agent;
    float radius = 40;  // reach of a random goal

    using WalkerBot::Init;
    // Listens to the level's events; the agent only plans and stays off until the first step.
    void Init(Falling& game);
    void OnUpdate(float dt) override;
    void OnShake();
    void OnStop();
    void RefreshTarget();
    // The mesh line from the bot to `target` is clear; the next test is due 0.15 to 0.5 s later.
    bool CanMoved(engine::Vec2 target);

    engine::Vec2 Target() const { return _target; }
    float FollowTime() const { return _followTime; }
    bool OnlySafeZone() const { return _onlySafeZone; }
    bool Started() const { return _started; }

protected:
    void OnDestroy() override;

private:
    bool Steers() const;
    void UpdateAI(float dt);
    void SteerByAgent();
    void Unsubscribe();
    // The nearest "Walkable" mesh point within `radius` of a random point around `center`.
    std::optional<engine::Vec2> RandomPoint(engine::Vec2 center) const;

    engine::Vec2 _target{};
    float _followTime = 0;
    bool _started = false;
    bool _onlySafeZone = false;
    float _checkTime = 0;
    engine::Ref<Falling> _game;
    bool _subscribed = false;
    engine::Subscription _onShake = 0, _onStop = 0;
};

} // namespace Quorrel::Frolix::Games::Falling
