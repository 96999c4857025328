/*
 * Adds up frame time until it passes a random delay, then clicks the racer and draws the next
 * delay from the range Init stored.
 */
#include "games/onebutton/race/RacerAI.h"

#include "games/onebutton/race/Racer.h"

namespace Quorrel::Frolix::Games::Race {

void RacerAI::Init(const RangeTime& range) {
    _range = range;
    _nextClick = _range.Delay();
    _lastClick = 0;
}

void RacerAI::OnUpdate(float dt) {
    if (!isActive) return;
    _lastClick += dt;
    if (_lastClick <= _nextClick) return;
    _lastClick = 0;
    _nextClick = _range.Delay();
    if (auto* r = racer.Get()) r->Click();
}

} // namespace Quorrel::Frolix::Games::Race
