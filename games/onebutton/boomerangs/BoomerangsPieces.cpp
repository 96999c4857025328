/*
 * Drives a dial from one fraction, which sets the fill, the colour and the arrow together; Start
 * prepares the radial fill and zeroes it.
 */
#include "games/onebutton/boomerangs/BoomerangsPieces.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace Quorrel::Frolix::Games::Boomerangs {

void Timer::Start() {
    if (auto* r = circleRenderer.Get()) {
        r->material.fillMethod = engine::FillMethod::Radial360;
        r->material.fillClockwise = clockwise;
        r->material.fillStartAngle = startAngle;
    }
    SetTime(0);
}

void Timer::SetTime(float value) {
    if (auto* r = circleRenderer.Get()) {
        r->material.fillAmount = value;
        r->color = gradient.Evaluate(value);
    }
    // With movement {0, -360}, 0.25 turns the arrow to -90 degrees; the clamp keeps it between its
    // two end angles.
    if (auto* arrow = arrowBody.Get())
        arrow->SetLocalEulerAngles({0, 0, movement.x + std::clamp(value, 0.f, 1.f) * (movement.y - movement.x)});
}

} // namespace Quorrel::Frolix::Games::Boomerangs
