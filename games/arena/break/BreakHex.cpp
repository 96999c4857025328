/*
 * Computes the hex floor's layout, a tile's outline and the timing of its cracks from the
 * arguments and constants alone.
 */
#include "games/arena/break/BreakHex.h"

#include <cmath>

namespace Quorrel::Frolix::Games::Break {

std::vector<BreakHex> HexLayout(engine::Vec2i size, engine::Vec2i start) {
    std::vector<BreakHex> out;
    int q0 = start.x;
    for (int i = 0; i < size.y; ++i) {
        // From start (-5, -5) with 14 columns, the first rows begin at q -5, -6, -6, -7 and hold
        // 14, 15, 14, 15 tiles.
        if (i > 0 && (i - 1) % 2 == 0) --q0;  // after an even row
        const int r = start.y + i;
        const int count = size.x + i % 2;
        for (int k = 0; k < count; ++k) out.emplace_back(q0 + k, r);
    }
    return out;
}

std::vector<engine::Vec2> HexOutline() {
    // Corners at 30 + 60k degrees, at the corner radius of the side radius.
    const float corner = BreakHex::Radius * 2 / std::sqrt(3.f);
    std::vector<engine::Vec2> points;
    for (int k = 0; k < 6; ++k) {
        const float a = (30.f + 60.f * float(k)) * 3.14159265f / 180.f;
        points.push_back({corner * std::cos(a), corner * std::sin(a)});
    }
    return points;
}

CrackTimetable CrackTimes(int stages, float duration) {
    CrackTimetable t;
    // The small term keeps zero stages from dividing by zero. Three stages over 1.5 s show at
    // about 0.25, 0.75 and 1.25, with gone at 1.75 and colliderOff at 2.25.
    const float interval = duration / (float(stages) + 0.00001f);
    float at = CrackLead;
    for (int k = 0; k < stages; ++k) {
        t.stages.push_back(at);
        at += interval;
    }
    t.gone = at;
    t.colliderOff = at + interval;
    return t;
}

} // namespace Quorrel::Frolix::Games::Break
