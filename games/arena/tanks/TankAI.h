#pragma once
// A bot seat's driver: it writes only its tank's drive input, as a joystick would, and leaves
// aiming and firing to the tank. It holds still when its target is in range on a clear line,
// chases along a path when the line is blocked, repositions every 1 to 3 s when the line is
// clear but the target far, and escapes to a random nearby point for 1 to 3 s when hit or
// stuck. A bot holding still to fire counts as stuck too. It reads no difficulty.
#include <optional>

#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSurface.h"
#include "games/arena/ArenaBot.h"

namespace Quorrel::Frolix::Games::Tanks {

class Tank;

class TankAI : public Arena::ArenaBot {
public:
    static constexpr float MaximalDistanceStuck = 0.5f;

    // Designer-set.
    engine::Ref<Tank> tank;
    engine::Ref<engine::NavAgent> agent;  // plans only; never moves or turns the tank
    float timeBeforeStuck = 5;            // seconds; 0 or less: never stuck

    void Init() override;
    void OnUpdate(float dt) override;
    void OnDestroy() override;
    // Leaves for a random point near the tank for 1 to 3 s (the damage is not used).
    void Escape(int damage);
    bool IsStuck();
    // The nearest walkable point within `max` of a random point within `max` of `center`; none
    // when the sample finds nothing.
    std::optional<engine::Vec2> GetRandomPoint(engine::Vec2 center, float max) const;
    // The same around a point `sideDistance` to one side of `normal` (either, at even odds).
    std::optional<engine::Vec2> GetRandomNormalPoint(engine::Vec2 center, engine::Vec2 normal, float max,
                                                     float sideDistance) const;

    engine::Vec2 Destination() const { return _destination; }
    float EscapeTime() const { return _escapeTime; }
    float DriveTime() const { return _driveTime; }

private:
    void UpdateAI(float dt);
    void SetDestination(std::optional<engine::Vec2> point);
    const engine::NavSurface* Surface() const;

    engine::Vec2 _lastPosition{};
    float _stuckTime = 0;
    engine::NavRaycastHit _hit;
    float _driveTime = 0;
    float _escapeTime = 0;
    engine::Vec2 _destination{};
    engine::Subscription _damaged = 0;
};

} // namespace Quorrel::Frolix::Games::Tanks
