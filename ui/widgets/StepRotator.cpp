#include "ui/widgets/StepRotator.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Quorrel::Frolix::UI::Widgets {

void StepRotator::Update() {
    _currentTime += engine::Time::unscaledDeltaTime();
    if (_currentTime <= time || !body) return;
    _currentTime = 0;  // the excess is dropped: it ticks, it does not turn smoothly
    float angle = std::fmod(body->rotation(), 360.f);
    if (angle < 0) angle += 360.f;
    body->SetRotation(angle + step);
}

} // namespace Quorrel::Frolix::UI::Widgets
