#pragma once
// A seat's bot in Cannons: it wanders over the arena by a navigation agent that only plans,
// resting a moment between goals, and breaks off toward a point well to one side of the line of
// fire whenever a cannon is placed. It reads no difficulty: all three play alike.
#include <optional>

#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/navigation/NavAgent.h"
#include "games/survival/WalkerBot.h"

namespace Quorrel::Frolix::Games::Cannons {

class Cannons;
class Cannoner;

class CannonerAI : public Survival::WalkerBot {
public:
    // The rest between two goals, seconds.
    static constexpr float MinRest = 0.5f, MaxRest = 1.5f;
    // A dodge point lies this many degrees to one side of the cannon's angle.
    static constexpr float MinDodge = 60, MaxDodge = 120;

    // Designer-set.
    engine::Ref<Cannoner> cannoner;
    engine::Ref<engine::NavAgent> agent;

    using WalkerBot::Init;
    // The roaming area and the level whose cannons it dodges; the agent stays off until the
    // bot's first step.
    void Init(engine::Vec3 center, float radius, Cannons& cannons);
    void OnUpdate(float dt) override;
    // A new goal after a rest: a random point of the arena.
    void RefreshTarget();
    // A dodge from the cannon placed at `direction` degrees.
    void RefreshTarget(float direction);
    // The nearest walkable mesh point within `max` of a random point around `center`; none when
    // the mesh has none there.
    std::optional<engine::Vec3> GetRandomPoint(engine::Vec3 center, float max) const;

    engine::Vec3 Target() const { return _target; }
    bool Following() const { return _follow; }
    bool Started() const { return _started; }
    float CheckTime() const { return _checkTime; }

protected:
    void OnDestroy() override;

private:
    bool Steers() const;
    bool AgentOn() const;
    void UpdateAI(float dt);
    void Follow(engine::Vec3 center, float max);
    void Unsubscribe();

    engine::Vec3 _target{};
    engine::Vec3 _center{};
    float _radius = 10;
    bool _follow = false;
    bool _started = false;
    float _checkTime = 0;
    engine::Ref<Cannons> _cannons;
    std::optional<engine::Subscription> _onShooting;
};

} // namespace Quorrel::Frolix::Games::Cannons
