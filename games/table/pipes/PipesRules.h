#pragma once
// The pure rules of a pipe piece: its openings at each quarter turn, and the bots' pace.
#include <array>

#include "core/Difficult.h"
#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::Pipes {

enum class PipeKind { Straight, Curved };

// Openings of a piece: row 0 the x axis, row 1 the y axis (y grows downwards); column 0 is -1
// when it opens towards the lower coordinate (left, up), column 1 is +1 towards the higher one.
struct FlowDir {
    std::array<std::array<int, 2>, 2> m{};

    int operator()(int row, int column) const { return m[std::size_t(row)][std::size_t(column)]; }
    bool Left() const { return m[0][0] == -1; }
    bool Right() const { return m[0][1] == 1; }
    bool Up() const { return m[1][0] == -1; }
    bool Down() const { return m[1][1] == 1; }
    bool operator==(const FlowDir&) const = default;

    static FlowDir Of(bool left, bool right, bool up, bool down) {
        FlowDir f;
        f.m[0][0] = left ? -1 : 0;
        f.m[0][1] = right ? 1 : 0;
        f.m[1][0] = up ? -1 : 0;
        f.m[1][1] = down ? 1 : 0;
        return f;
    }
};

// The quarter of a z angle in degrees: brought into [0, 360), rounded to the whole degree,
// divided by 90; a full turn counts as 0.
int QuarterOf(float angleDegrees);

// At quarter 0 a straight piece runs left to right and a curved one opens right and down; each
// quarter turns it anticlockwise on screen.
FlowDir Openings(PipeKind kind, int quarter);

// How a bot seat plays at a difficulty: seconds between its turns, and the stray-turn rule
// (a draw r from 0 to 99 is a stray turn when r > strayAbove).
struct BotPace {
    float minTurn = 1.25f;
    float maxTurn = 1.25f;
    int strayAbove = 100;  // never
};
BotPace BotPaceFor(General::Enums::Difficult difficult);

} // namespace Quorrel::Frolix::Games::Pipes
