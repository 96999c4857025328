/*
 * Hands the emitter's z rotation to its particles each frame, then zeroes it on the emitter.
 */
#include "core/water/WaterSled.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace Quorrel::Frolix::General::Common {

void WaterSled::Update() {
    if (!particles) return;
    auto& emitter = particles->transform();
    float z = std::fmod(emitter.eulerAngles().z, 360.f);
    // fmod keeps the sign, so -30 becomes 330.
    if (z < 0) z += 360.f;
    _rotationZ = z;
    particles->main.startRotation = engine::MinMaxFloat(z);
    const auto e = emitter.eulerAngles();
    emitter.SetEulerAngles({e.x, e.y, 0});
}

} // namespace Quorrel::Frolix::General::Common
