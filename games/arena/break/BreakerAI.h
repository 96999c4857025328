#pragma once
// A bot seat's driver on the hex floor: it wanders from one random reachable floor point to the
// next, steering its pawn through the same drive input as a joystick. A new point is drawn on
// arrival, when the pawn stalls, when the point's time runs out, or when the line to it is
// found blocked (the floor shrinks under the bots). It reads no difficulty.
#include <optional>

#include "engine/base/Types.h"
#include "engine/navigation/NavAgent.h"
#include "games/arena/ArenaBot.h"

namespace Quorrel::Frolix::Games::Break {

class Breaker;

class BreakerAI : public Arena::ArenaBot {
public:
    // Designer-set. The bot object sits on its pawn, so its own position is the pawn's.
    engine::Ref<Breaker> breaker;
    engine::Ref<engine::NavAgent> agent;
    float radius = 40;  // how far from the pawn a wander point may be drawn

    void Init() override;
    void OnUpdate(float dt) override;
    void RefreshTarget();
    // The mesh line from the bot to `target` is clear; the next test is due 0.15 to 0.5 s later.
    bool CanMoved(engine::Vec2 target);
    // The nearest walkable mesh point within `max` of a random point within `max` of `center`;
    // none when the sample finds nothing.
    std::optional<engine::Vec2> GetRandomPoint(engine::Vec2 center, float max) const;

    engine::Vec2 Target() const { return _target; }
    float FollowTime() const { return _followTime; }
    float CheckTime() const { return _checkTime; }

private:
    void UpdateAI(float dt);

    engine::Vec2 _target{};
    float _followTime = 0;
    bool _started = false;
    float _checkTime = 0;
};

} // namespace Quorrel::Frolix::Games::Break
