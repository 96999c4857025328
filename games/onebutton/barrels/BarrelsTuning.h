#pragma once
// Barrels' kinds of shot and the bots' tuning rows.
#include "core/Difficult.h"
#include "engine/base/Random.h"
#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::Barrels {

using General::Enums::Difficult;

// The kind a barrel holds, a pickup carries and a ball answers; None is the plain shot.
enum class BonusKind : int { None = -1, Triple = 0, Aim = 1, Chain = 2 };

// An axis-aligned box in the plane.
struct Box2D {
    engine::Vec2 min{}, max{};
    bool Contains(engine::Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    engine::Vec2 ClosestPoint(engine::Vec2 p) const {
        return {p.x < min.x ? min.x : (p.x > max.x ? max.x : p.x), p.y < min.y ? min.y : (p.y > max.y ? max.y : p.y)};
    }
};

// A (min, max) range of floats, both ends included.
inline float RandomIn(engine::Vec2 range) { return engine::Random::Range(range.x, range.y); }

// A bot's strength at one difficulty. Angles are cone half-widths in degrees, times in seconds.
struct DifficultData {
    Difficult difficult = Difficult::Medium;
    engine::Vec2 shotAngleRange{};   // rival cone
    engine::Vec2 nextShotRange{};    // wait after a decision
    engine::Vec2 bonusAngleRange{};  // pickup cone, behind the barrel
    float bonusDistance = 0;         // a pickup counts only when nearer
    engine::Vec2 randomShotRange{};
    engine::Vec2 infoRefresh{};      // time between two snapshots
};

} // namespace Quorrel::Frolix::Games::Barrels
