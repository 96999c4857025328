#pragma once
// Wagons' kinds, sizes and the pure rules of the level: where a pickup may appear on the ring.
#include <optional>
#include <span>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::Wagons {

// The kind a pickup carries and a wagon stores; None is the plain shot.
enum class BonusKind : int { None = -1, Triple = 0, Aim = 1, UpSize = 2, DownSize = 3 };

enum class WagonSize : int { Small = 0, Medium = 1, Large = 2 };
const char* WagonSizeName(WagonSize size);

// One size of a wagon: the drawn size of its body, the side smoke's distance from the centre
// and the trigger box.
struct WagonSizeData {
    WagonSize size = WagonSize::Medium;
    engine::Vec2 body{1, 1};
    float smoke = 0.5f;
    engine::Vec2 collider{1, 1};
};

// A (min, max) range of floats, both ends included.
inline float RandomIn(engine::Vec2 range) { return engine::Random::Range(range.x, range.y); }

// The kind of a new pickup for a draw r in 0..99.
BonusKind KindFor(int r);

// The angle around the origin of a point, degrees in [0, 360).
float RingAngle(engine::Vec2 point);

// Where a new pickup goes, from the ring angles (degrees in [0, 360)) of the living wagons and of
// the pickups lying: the middle of the first gap, walking up from the smallest angle, that is
// at least 360 / (living + 0.001) + 10 degrees wide. None when no gap is that wide, also when
// there are no angles at all.
std::optional<float> PickupGapAngle(std::vector<float> angles, int living);

} // namespace Quorrel::Frolix::Games::Wagons
