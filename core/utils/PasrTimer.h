#pragma once
// Pause, attack, sustain, release envelope: 0 while paused, ramps to 1, holds, ramps back to 0.
#include <array>

namespace Quorrel::Frolix::General::Common {

class PasrTimer {
public:
    static constexpr int Pause = 0, Attack = 1, Sustain = 2, Release = 3, Finished = 4;

    int stage = Finished;
    std::array<float, 4> stageTime{};  // pause, attack, sustain, release in seconds
    float timer = 0;                   // progress through the current stage, 0 to 1
    float value = 0;

    PasrTimer() = default;
    PasrTimer(float pause, float attack, float sustain, float release) { Init(pause, attack, sustain, release); }

    // Stores the durations; the timer stays idle (finished) until Reset.
    void Init(float pause, float attack, float sustain, float release);
    void Reset();
    // A stage ends on the tick that brings it to 1; the next one begins on the following tick.
    float Tick(float deltaTime);
    float GetValue() const { return value; }
    bool isFinished() const { return stage == Finished; }
    float GetDuration() const;
};

} // namespace Quorrel::Frolix::General::Common
