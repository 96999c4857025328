#pragma once
// Game time. The World advances it once per frame; a time scale of 0 is the pause.

namespace engine {

class Time {
public:
    static float deltaTime() { return float(_delta); }             // scaled; fixed delta inside FixedUpdate
    static float unscaledDeltaTime() { return float(_unscaledDelta); }
    static float time() { return float(_time); }                   // scaled seconds since start
    static double timeAsDouble() { return _time; }
    static float unscaledTime() { return float(_unscaledTime); }
    static double unscaledTimeAsDouble() { return _unscaledTime; }
    static float realtimeSinceStartup() { return float(_unscaledTime); }
    static float fixedDeltaTime() { return float(_fixedDelta); }
    static void SetFixedDeltaTime(float dt) { _fixedDelta = dt > 0 ? dt : 0.02; }
    static float fixedTime() { return float(_fixedTime); }
    static float timeScale() { return float(_timeScale); }
    static void SetTimeScale(float s) { _timeScale = s < 0 ? 0 : s; }
    static unsigned long long frameCount() { return _frame; }
    static unsigned long long fixedStepCount() { return _fixedSteps; }
    static bool inFixedTimeStep() { return _inFixed; }
    // Longest frame the fixed steps catch up on (a stall must not run hundreds of steps).
    static float maximumDeltaTime() { return float(_maxDelta); }
    static void SetMaximumDeltaTime(float s) { _maxDelta = s; }
    // -1: as fast as the display allows.
    static int targetFrameRate() { return _targetFps; }
    static void SetTargetFrameRate(int fps) { _targetFps = fps; }

    static void Reset();

private:
    friend class World;
    static inline double _delta = 0, _unscaledDelta = 0, _time = 0, _unscaledTime = 0;
    static inline double _fixedDelta = 0.02, _fixedTime = 0, _timeScale = 1, _maxDelta = 1.0 / 3.0;
    static inline double _accumulator = 0;
    static inline unsigned long long _frame = 0, _fixedSteps = 0;
    static inline bool _inFixed = false;
    static inline int _targetFps = -1;
};

} // namespace engine
