/*
 * Maps a body's angle to a quarter, a quarter to the piece's openings, and a difficulty to a bot's
 * pace, all without any state.
 */
#include "games/table/pipes/PipesRules.h"

#include <cmath>

namespace Quorrel::Frolix::Games::Pipes {

int QuarterOf(float angleDegrees) {
    if (!std::isfinite(angleDegrees)) return 0;
    double a = std::fmod(double(angleDegrees), 360.0);
    if (a < 0) a += 360.0;
    // Rounding before the division keeps a slightly short angle in its quarter: 89.9999 becomes 90
    // and gives 1, while 359.9999 becomes 360, whose 4 wraps to 0.
    const int degrees = int(std::lround(a));
    return (degrees / 90) % 4;
}

FlowDir Openings(PipeKind kind, int quarter) {
    // Negative quarters wrap as well: -1 becomes 3.
    const int q = ((quarter % 4) + 4) % 4;
    if (kind == PipeKind::Straight)
        return q % 2 == 0 ? FlowDir::Of(true, true, false, false) : FlowDir::Of(false, false, true, true);
    switch (q) {
    case 0: return FlowDir::Of(false, true, false, true);  // right, down
    case 1: return FlowDir::Of(false, true, true, false);  // right, up
    case 2: return FlowDir::Of(true, false, true, false);  // left, up
    default: return FlowDir::Of(true, false, false, true); // left, down
    }
}

BotPace BotPaceFor(General::Enums::Difficult difficult) {
    using General::Enums::Difficult;
    switch (difficult) {
    case Difficult::Easy: return {1.5f, 4.f, 50};
    case Difficult::Medium: return {1.f, 3.f, 75};
    case Difficult::Hard: return {0.5f, 2.f, 90};
    }
    return {};
}

} // namespace Quorrel::Frolix::Games::Pipes
