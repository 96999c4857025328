#pragma once
// A seat's bot in Scrabble: it pauses, then walks by its navigation agent to the stone of its
// next letter or, against the odds of its difficulty, to a random stone; it picks again when it
// arrives or when its follow time runs out.
#include "core/Difficult.h"
#include "engine/base/Types.h"
#include "engine/core/Routine.h"
#include "engine/navigation/NavAgent.h"
#include "games/survival/WalkerBot.h"

namespace Quorrel::Frolix::Games::Scrabble {

class Scrabble;
class Scrabbler;
using General::Enums::Difficult;

class ScrabblerAI : public Survival::WalkerBot {
public:
    // Designer-set.
    engine::Ref<Scrabbler> scrabbler;
    engine::Ref<engine::NavAgent> agent;

    using WalkerBot::Init;
    // The level's call at the seat set-up: the agent only plans, and stays off until play.
    void Init(Scrabble& game);
    void OnUpdate(float dt) override;
    void UpdateAI(float dt);

    // The pause before a new target, seconds, by difficulty.
    static engine::Vec2 PauseRange(int difficult);
    // The draw at or below which the bot heads for its needed letter (of 0 to 99).
    static int NeededOdds(int difficult);
    // A follow time, seconds.
    static constexpr float FollowMin = 5, FollowMax = 10;

    engine::Vec3 Target() const { return _target; }
    float FollowTime() const { return _followTime; }
    bool Staying() const { return _stay; }
    bool Started() const { return _started; }

private:
    void StartRefresh();
    engine::Routine RefreshTarget();

    engine::Vec3 _target{};
    float _followTime = 0;
    bool _started = false;
    bool _stay = false;
    engine::Ref<Scrabble> _game;
};

} // namespace Quorrel::Frolix::Games::Scrabble
