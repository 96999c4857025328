#pragma once
// A seat's bot: taps its runner at random intervals drawn from its difficulty's row. The time
// beyond an interval is dropped, so it taps at most once a frame.
#include "engine/core/Object.h"
#include "games/arena/ArenaBot.h"
#include "games/onebutton/race/RaceTuning.h"

namespace Quorrel::Frolix::Games::Race {

class Racer;

class RacerAI : public Arena::ArenaBot {
public:
    // Designer-set.
    engine::Ref<Racer> racer;

    void Init(const RangeTime& range);
    void OnUpdate(float dt) override;

    const RangeTime& Range() const { return _range; }
    float NextClick() const { return _nextClick; }

private:
    RangeTime _range;
    float _nextClick = 0;
    float _lastClick = 0;
};

} // namespace Quorrel::Frolix::Games::Race
