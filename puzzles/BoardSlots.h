#pragma once
// Where the pieces sharing one spot stand: round the spot's centre at 0.3 of its scale, turned
// by the spot's direction, so that up to four stay apart.
#include <vector>

#include "engine/base/Types.h"

namespace Quorrel::Frolix::Puzzles {

// `count` slot positions (one, the centre, for a count other than 2, 3 or 4). `radius` is 0.3
// times the spot's local x scale; `direction` in degrees.
std::vector<engine::Vec2> SlotPoints(engine::Vec2 centre, float radius, float direction, int count);

} // namespace Quorrel::Frolix::Puzzles
