/*
 * Returns the static game clock to its starting values, which must match the initializers in the
 * class.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
    _delta = _unscaledDelta = _time = _unscaledTime = 0;
    _fixedDelta = 0.02;
    _fixedTime = 0;
    _timeScale = 1;
    _maxDelta = 1.0 / 3.0;
    _accumulator = 0;
    _frame = _fixedSteps = 0;
    _inFixed = false;
    _targetFps = -1;
}

} // namespace engine
