/*
 * Moves each bulb's opacity a fraction of the way to its own target per frame and draws a new
 * target once it is close. Targets are matched to lights by index.
 */
#include "core/avatar/GarlandController.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/core/Time.h"

namespace Quorrel::Frolix::General::Common {

float GarlandController::DrawTarget() const { return engine::Random::Range(minAlpha, maxAlpha); }

void GarlandController::Start() {
    _targetAlphas.clear();
    for (std::size_t i = 0; i < lights.size(); ++i) _targetAlphas.push_back(DrawTarget());
}

void GarlandController::Update() {
    // Lights added after Start get their targets now.
    while (_targetAlphas.size() < lights.size()) _targetAlphas.push_back(DrawTarget());
    // A 0.1 s frame at speed 2 covers a fifth of the gap; the clamp keeps a very long frame from
    // overshooting.
    const float t = std::clamp(engine::Time::deltaTime() * flickerSpeed, 0.0f, 1.0f);
    for (std::size_t i = 0; i < lights.size(); ++i) {
        auto* light = lights[i].Get();
        if (!light) continue;
        const float alpha = light->color.a + (_targetAlphas[i] - light->color.a) * t;
        light->color.a = alpha;
        // Shrinking steps may never land exactly on the target, hence the tolerance.
        if (std::fabs(alpha - _targetAlphas[i]) < Arrived) _targetAlphas[i] = DrawTarget();
    }
}

} // namespace Quorrel::Frolix::General::Common
