#pragma once
// Snipers' rules as plain functions: the damage of an impact, the voice a hit plays, and the
// bot's plan (bearing, hold time, angle test), plus the bots' tuning rows.
#include <optional>
#include <vector>

#include "core/Difficult.h"
#include "core/audio/SoundType.h"
#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::Snipers {

using General::Enums::Difficult;

// A bot's strength at one difficulty; (min, max) ranges.
struct DifficultData {
    Difficult difficult = Difficult::Medium;
    engine::Vec2 nextTryShot{};     // seconds of wait before the bot may press
    engine::Vec2 shotAngleRange{};  // degrees the barrel may be off the bearing at the press
    engine::Vec2 shotTimeRange{};   // seconds added to the hold time (may be negative)
};

// The damage radii of a cannon.
struct DamageRule {
    int health = 100;
    float deadRadius = 1.75f;
    float damageRadius = 6;
    float damageDownMultiplier = 0.75f;
};

// The damage of an impact `distance` away from the cannon: all of its health inside deadRadius,
// graded down to 0 at damageRadius (a half rounds to the even neighbour), none beyond.
int DamageAt(const DamageRule& rule, float distance);

// The voice of a hit that left the cannon standing with `healthLeft`, in this order: nearly
// gone, hit by its own ball, a heavy hit; none for a light hit of a rival.
std::optional<General::Common::SoundType> HitVoice(int healthLeft, bool ownBall, int damage);

// The row for a difficulty: the first that matches; else the Medium row, else the first, with
// a logged error; else all zero (logged too).
DifficultData RowFor(const std::vector<DifficultData>& rows, Difficult difficult);

// The bearing from `from` to `to` in degrees, 0 pointing up and growing counter-clockwise;
// -90 when the two points coincide.
float BearingTo(engine::Vec2 from, engine::Vec2 to);
// The hold time in seconds whose charge lands a ball `distance` away, plus the error, in 0..1.
float HoldTimeFor(float distance, engine::Vec2 ballDistanceMinMax, float changeUpSpeed, float error);
// The shortest signed turn from `angle` to `target`, degrees in (-180, 180].
float AngleGap(float angle, float target);

} // namespace Quorrel::Frolix::Games::Snipers
