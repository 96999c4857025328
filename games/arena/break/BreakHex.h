#pragma once
// The hex floor's arithmetic: axial tile coordinates, the rows of the floor and the crack
// timetable of a stepped tile. Pure, so the tests read them without a scene.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::Break {

// An axial hex coordinate. Neighbours along q lie side by side on x; the tiles are pointy-topped.
struct BreakHex {
    static constexpr float Radius = 0.75775f;  // from the centre to the middle of a side
    static constexpr engine::Vec2 QBasis{1.5155f, 0};
    static constexpr engine::Vec2 RBasis{0.75775f, 1.3124616f};

    int q = 0, r = 0;

    BreakHex() = default;
    BreakHex(int q, int r) : q(q), r(r) {}

    engine::Vec2 ToPlanar() const { return QBasis * float(q) + RBasis * float(r); }
    engine::Vec3 ToWorld(float z) const { return {ToPlanar(), z}; }
    std::string ToString() const { return "(" + std::to_string(q) + ";" + std::to_string(r) + ")"; }
    bool operator==(const BreakHex& other) const { return q == other.q && r == other.r; }
    int GetHashCode() const { return q * 31 + r * 37 + 23; }
};

struct BreakHexHash {
    std::size_t operator()(const BreakHex& h) const { return std::size_t(h.GetHashCode()); }
};

// The floor's tiles row by row: `size.x` tiles on even rows, one more on odd rows, `size.y` rows
// from `start`. A row after an even row starts one q lower, after an odd row at the same q, so
// the rows line up as a rectangle.
std::vector<BreakHex> HexLayout(engine::Vec2i size, engine::Vec2i start);

// The outline of one tile round its centre.
std::vector<engine::Vec2> HexOutline();

// When a stepped tile changes, in seconds after the step, for `stages` crack stages over the
// drawn duration: each stage, then the moment it stops carrying pawns, then its collider goes.
struct CrackTimetable {
    std::vector<float> stages;
    float gone = 0;
    float colliderOff = 0;
};
inline constexpr float CrackLead = 0.25f;  // from the step to the first stage
CrackTimetable CrackTimes(int stages, float duration);

} // namespace Quorrel::Frolix::Games::Break
