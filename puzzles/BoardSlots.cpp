/*
 * Computes where pieces sharing a spot stand, as points on a circle turned by the spot's
 * direction.
 */
#include "puzzles/BoardSlots.h"

#include <cmath>

namespace Quorrel::Frolix::Puzzles {

std::vector<engine::Vec2> SlotPoints(engine::Vec2 centre, float radius, float direction, int count) {
    // Zero degrees points along +y and angles grow anticlockwise: centre (0, 0), radius 0.3,
    // direction 0 and count 2 give (0.3, 0), then (-0.3, 0).
    const auto at = [&](float degrees) {
        const float a = degrees * 3.14159265f / 180.f;
        return engine::Vec2{centre.x - radius * std::sin(a), centre.y + radius * std::cos(a)};
    };
    const float d = direction;
    switch (count) {
    case 2: return {at(d - 90), at(d + 90)};
    case 3: return {at(d), at(d - 120), at(d + 120)};
    case 4: return {at(d), at(d + 90), at(d - 90), at(d + 180)};
    default: return {centre};
    }
}

} // namespace Quorrel::Frolix::Puzzles
