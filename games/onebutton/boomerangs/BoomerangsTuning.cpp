/*
 * Computes seat places, line starts, segment looks, voice lines and rounding from the arguments
 * alone, with no stored state.
 */
#include "games/onebutton/boomerangs/BoomerangsTuning.h"

#include <algorithm>
#include <cmath>

namespace Quorrel::Frolix::Games::Boomerangs {

std::vector<PlayerPosition> PlayerPositions(const std::vector<Players>& colours, float step, float y,
                                            float& halfTotalWidth) {
    std::vector<Players> row;
    // Walking the fixed order rather than the input makes the row independent of join order and
    // drops duplicates.
    for (Players colour : {Players::Green, Players::Red, Players::Pink, Players::Blue})
        if (std::find(colours.begin(), colours.end(), colour) != colours.end()) row.push_back(colour);
    const int n = int(row.size());
    std::vector<PlayerPosition> out;
    halfTotalWidth = 0;
    for (int i = 0; i < n; ++i) {
        // Neighbours end up two steps apart: four seats with step 2 stand at -6, -2, 2 and 6.
        const float x = step * float(2 * i + 1 - n);
        halfTotalWidth = std::max(halfTotalWidth, x);
        out.push_back({row[std::size_t(i)], {x, y}});
    }
    return out;
}

std::vector<LineStart> LineStarts(int first, const std::vector<float>& ys, float step, float halfTotalWidth) {
    std::vector<LineStart> out;
    // With step 2 and an outer seat at 6 the worms enter at 10 or -10.
    const float edge = 2 * step + halfTotalWidth;
    for (std::size_t i = 0; i < ys.size(); ++i) {
        const bool right = (first + int(i)) % 2 == 1;
        out.push_back({right ? LineDirection::Right : LineDirection::Left, right ? -edge : edge, ys[i]});
    }
    return out;
}

int LookOfSlot(int slot, int looks) { return looks > 0 ? slot % looks : -1; }

std::optional<General::Common::SoundType> HitVoice(int hit, int r) {
    using General::Common::SoundType;
    if (r > 70 && hit == 3) return SoundType::VoiceMayDay;
    if (r > 25 && hit == 4) return SoundType::VoiceCanStopMe;
    return std::nullopt;
}

// Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(float value) { return int(std::nearbyint(value)); }

} // namespace Quorrel::Frolix::Games::Boomerangs
