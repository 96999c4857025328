/*
 * Pure rules for the Wagons level that turn a draw into a pickup kind and look for free room on
 * the ring.
 */
#include "games/onebutton/wagons/WagonsTuning.h"

#include <algorithm>
#include <cmath>

namespace Quorrel::Frolix::Games::Wagons {

const char* WagonSizeName(WagonSize size) {
    switch (size) {
    case WagonSize::Small: return "Small";
    case WagonSize::Medium: return "Medium";
    case WagonSize::Large: return "Large";
    }
    return "?";
}

// Draws 0..99 split into shares of 26, 25, 25 and 24.
BonusKind KindFor(int r) {
    if (r <= 25) return BonusKind::UpSize;
    if (r <= 50) return BonusKind::DownSize;
    if (r <= 75) return BonusKind::Triple;
    return BonusKind::Aim;
}

float RingAngle(engine::Vec2 point) {
    float a = std::atan2(point.y, point.x) * 180.f / float(M_PI);
    if (a < 0) a += 360;
    return a;
}

std::optional<float> PickupGapAngle(std::vector<float> angles, int living) {
    if (angles.empty()) return std::nullopt;
    std::sort(angles.begin(), angles.end());
    // The 0.001 keeps the division finite at zero living; with four living the gap must be about
    // 100 degrees.
    const float needed = 360.f / (float(living) + 0.001f) + 10;
    for (std::size_t k = 0; k < angles.size(); ++k) {
        // The last gap wraps round to the first angle, so a lone angle has a gap of 360.
        const float next = k + 1 < angles.size() ? angles[k + 1] : angles.front() + 360;
        const float width = next - angles[k];
        if (width >= needed) return angles[k] + width / 2;
    }
    return std::nullopt;
}

} // namespace Quorrel::Frolix::Games::Wagons
