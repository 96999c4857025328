/*
 * Steps an envelope value through four timed stages, one Tick per frame. Init only stores the
 * durations, so Reset must follow before Tick yields anything but 0.
 */
#include "core/utils/PasrTimer.h"

#include <algorithm>

namespace Quorrel::Frolix::General::Common {

void PasrTimer::Init(float pause, float attack, float sustain, float release) {
    stageTime = {pause, attack, sustain, release};
    stage = Finished;
}

void PasrTimer::Reset() {
    stage = Pause;
    timer = 0;
    value = 0;
}

float PasrTimer::Tick(float deltaTime) {
    if (stage == Finished) return value = 0;
    // Stages without a positive duration are skipped here, which also keeps the division below
    // from dividing by zero.
    while (timer >= 1 || stageTime[std::size_t(stage)] <= 0) {
        timer = 0;
        if (++stage == Finished) return value = 0;
    }
    // Time beyond the stage's end is dropped: with a 0.5 s attack, ticks of 0.3 give 0.6, then 1.
    timer = std::min(timer + deltaTime / stageTime[std::size_t(stage)], 1.f);
    switch (stage) {
    case Pause: value = 0; break;
    case Attack: value = timer; break;
    case Sustain: value = 1; break;
    default: value = 1 - timer; break;
    }
    return value;
}

float PasrTimer::GetDuration() const { return stageTime[0] + stageTime[1] + stageTime[2] + stageTime[3]; }

} // namespace Quorrel::Frolix::General::Common
