#pragma once
// Boomerangs' pure rules: where the seats stand, where the worm lines start and which way they
// run, which segment look each slot of a worm takes, and the voice line of a throw's hits.
#include <optional>
#include <vector>

#include "core/Players.h"
#include "core/audio/SoundType.h"
#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::Boomerangs {

using General::Enums::Players;

// The way the worms of a line crawl.
enum class LineDirection : int { Left = 0, Right = 1 };

struct PlayerPosition {
    Players player = Players::Blue;
    engine::Vec2 position;
};

// The seat row: the colours present in the fixed order Green, Red, Pink, Blue, `step` apart on
// either side of the middle, at height `y`. `halfTotalWidth` gets the largest x (0 for one seat).
std::vector<PlayerPosition> PlayerPositions(const std::vector<Players>& colours, float step, float y,
                                            float& halfTotalWidth);

// Where a line's worms enter and which way they crawl.
struct LineStart {
    LineDirection direction = LineDirection::Left;
    float x = 0;
    float y = 0;
};

// The lines at the heights `ys`: the first runs Right when `first` (0 or 1) is odd, the next
// ones alternate; a Right line enters two steps left of the outer seat, a Left line as far right.
std::vector<LineStart> LineStarts(int first, const std::vector<float>& ys, float step, float halfTotalWidth);

// The look of a worm's slot among `looks` templates, for a worm of `slots` slots whose last is
// the head: slot i takes look i, and looks are reused in turn where there are too few.
int LookOfSlot(int slot, int looks);

// Whether a worm of `slots` slots has a look for every slot but the head.
inline bool LooksSuffice(int slots, int looks) { return looks >= slots - 1; }

// The voice line of a throw's `hit`-th hit (1-based) on a draw r in 0..99: the third hit may
// cry out, the fourth more often.
std::optional<General::Common::SoundType> HitVoice(int hit, int r);

// Rounded half to even, as the timer counts whole seconds.
int RoundHalfEven(float value);

} // namespace Quorrel::Frolix::Games::Boomerangs
