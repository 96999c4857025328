#pragma once
// A seat's bot in Football: every 5 to 30 seconds it draws a behaviour, with odds by the bot
// difficulty: stay at a random point of its zone, chase the ball anywhere, or guard its start
// place; in its zone it goes for the ball whatever it does. It steers through a navigation
// agent and kicks only by running into the ball, as a person does.
#include "core/Difficult.h"
#include "engine/base/Types.h"
#include "engine/navigation/NavAgent.h"
#include "games/survival/WalkerBot.h"

namespace Quorrel::Frolix::Games::Football {

class Footballer;
using General::Enums::Difficult;

class FootballerAI : public Survival::WalkerBot {
public:
    enum class State { Stay = 0, Target = 1, Guard = 2 };

    // Designer-set.
    engine::Ref<Footballer> footballer;
    engine::Ref<engine::NavAgent> agent;  // plans only; its stopping distance is the arrival
    engine::Rect selfZone{};               // the bot's part of the pitch
    engine::Vec2 rangeStateChange{5, 30};  // seconds between draws

    // Once per match, for a person's seat too: the first draw.
    void Init() override;
    void OnUpdate(float dt) override;
    void UpdateAI(float dt);

    // Draws the next behaviour (and adds the next interval) by the bot difficulty; any other
    // difficulty always guards.
    State GetRandomState();
    static State StateFor(Difficult difficult, int draw);
    // A random point within `max` of `center`, moved onto the walkable mesh within `max`; the
    // drawn point itself when no mesh point is that near.
    engine::Vec2 GetRandomPoint(engine::Vec2 center, float max) const;
    // The zone's point closest to `point`.
    engine::Vec2 ClosestInZone(engine::Vec2 point) const;
    bool InZone(engine::Vec2 point) const;

    State CurrentState() const { return _state; }
    engine::Vec2 Target() const { return _target; }
    engine::Vec2 Free() const { return _free; }
    float NextState() const { return _nextState; }
    engine::Vec2 StartPosition() const { return _startPosition; }
    // Test hook: the behaviour in force.
    void SetState(State state) { _state = state; }

private:
    void DrawFree();

    engine::Vec2 _startPosition{};
    engine::Vec2 _target{};
    engine::Vec2 _free{};
    State _state = State::Stay;
    float _nextState = 0;
};

} // namespace Quorrel::Frolix::Games::Football
