/*
 * Supplies the arithmetic behind driving, brick damage, spawning, weighted draws and bot goals, as
 * functions that keep nothing between calls. Wait reads the frame clock and ClearParts can log;
 * the other results depend on the arguments alone. A wall hit flows through four of them:
 * BulletRect gives the damaged area, DamagedParts lists the quarters in it, ClearParts takes those
 * out of a mask, and QuarterShapes turns what is left into collision outlines. They agree only
 * while QuarterBit and QuarterOffset number the quarters alike.
 */
#include "games/arena/battlecity/BattleCityTuning.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Rounding.h"
#include "engine/core/Time.h"

namespace Quorrel::Frolix::Games::BattleCity::Rules {

using engine::Vec2;

engine::Routine Wait(float seconds) {
    float elapsed = 0;
    // The test comes before the wait, so zero or negative seconds finish without a frame.
    // Overshoot is dropped: 0.25 at 0.1 a frame ends after the third, at about 0.3.
    while (elapsed < seconds) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
}

Vec2 FourWay(Vec2 v) {
    if (std::abs(v.x) > std::abs(v.y)) return v.x > 0 ? Vec2{1, 0} : Vec2{-1, 0};
    return v.y > 0 ? Vec2{0, 1} : Vec2{0, -1};
}

// `blocked` must be an exact unit direction, since it is compared with FourWay's result. For v (3,
// -1) and blocked (1, 0) the answer is (0, -1); for v (3, 0) nothing is left on the other axis, so
// it turns back to (-1, 0).
Vec2 FourWayAvoiding(Vec2 v, Vec2 blocked) {
    const Vec2 d = FourWay(v);
    if (d != blocked) return d;
    const bool across = blocked.x != 0;
    const float other = across ? v.y : v.x;
    if (std::abs(other) <= 1e-3f) return -blocked;
    const float sign = other > 0 ? 1.f : -1.f;
    return across ? Vec2{0, sign} : Vec2{sign, 0};
}

Vec2 RoundToNearest(Vec2 position, float unit) {
    using engine::Rounding;
    return {Rounding::RoundHalfToEven(position.x / unit) * unit, Rounding::RoundHalfToEven(position.y / unit) * unit};
}

// Angles grow counter-clockwise from up, hence 270 for right. A zero vector gives 0, which is up,
// although FourWay turns the same vector into down.
float FacingAngle(Vec2 d) {
    if (std::abs(d.x) > std::abs(d.y)) return d.x > 0 ? 270.f : 90.f;
    return d.y >= 0 ? 0.f : 180.f;
}

float TotalWeight(const std::vector<float>& weights) {
    float total = 0;
    for (float w : weights) total += w;
    return total;
}

int WeightedPick(const std::vector<float>& weights, float r) {
    if (weights.empty()) return -1;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // With weights {1, 3} and r 2.5, r falls to 1.5 and then to -1.5, so row 1 is picked.
        r -= weights[i];
        if (r <= 0) return int(i);
    }
    // Reached when r exceeds the sum of the weights, if only by float rounding.
    return 0;
}

std::vector<int> MapCandidates(const std::vector<MapWeight>& table, const std::string& last) {
    std::vector<int> out;
    for (int i = 0; i < int(table.size()); ++i)
        if (table[std::size_t(i)].map != last) out.push_back(i);
    // An empty table still gives an empty list, so callers must handle that.
    if (out.empty())
        for (int i = 0; i < int(table.size()); ++i) out.push_back(i);
    return out;
}

std::vector<BonusWeight> MatchBonusWeights(const std::vector<BonusWeight>& table, bool hasWater) {
    std::vector<BonusWeight> out;
    for (const auto& row : table)
        if (hasWater || row.type != BonusType::Ship) out.push_back(row);
    return out;
}

Vec2 QuarterOffset(int index) {
    switch (index) {
    case 0: return {-0.125f, 0.125f};
    case 1: return {0.125f, 0.125f};
    case 2: return {0.125f, -0.125f};
    default: return {-0.125f, -0.125f};
    }
}

std::vector<int> DamagedParts(const DamageRect& bounds, Vec2 centre) {
    std::vector<int> parts;
    for (int i = 0; i < 4; ++i)
        if (bounds.Contains(centre + QuarterOffset(i))) parts.push_back(i);
    return parts;
}

int ClearParts(int mask, const std::vector<int>& parts) {
    for (int part : parts) {
        // Checked before QuarterBit, where an index above 3 would shift by a negative count, which
        // is undefined.
        if (part < 0 || part > 3) {
            engine::Log::Warning("Invalid part index. Must be between 0 and 3.");
            continue;
        }
        // Clearing a cleared bit changes nothing, so duplicates are harmless. Part 0 takes 15 to
        // 7.
        mask &= ~QuarterBit(part);
    }
    return mask;
}

std::vector<std::vector<Vec2>> QuarterShapes(int mask) {
    std::vector<std::vector<Vec2>> shapes;
    for (int i = 0; i < 4; ++i) {
        if (!(mask & QuarterBit(i))) continue;
        // Doubling fits cells of 0.5: quarter 0 gets the centre (0.25, 0.75) and spans 0 to 0.5
        // across and 0.5 to 1 up.
        const Vec2 c = Vec2{0.5f, 0.5f} + QuarterOffset(i) * 2.f;  // in cell units
        shapes.push_back({{c.x - 0.25f, c.y - 0.25f}, {c.x + 0.25f, c.y - 0.25f}, {c.x + 0.25f, c.y + 0.25f},
                          {c.x - 0.25f, c.y + 0.25f}});
    }
    return shapes;
}

DamageRect BulletRect(Vec2 point, Vec2 direction, TankType shooter, float c, float t) {
    const bool heavy = shooter == TankType::Power || shooter == TankType::Armor;
    const bool horizontal = std::abs(direction.x) > std::abs(direction.y);
    Vec2 size;
    if (heavy) size = {2 * c + t, 2 * c + t};
    else if (horizontal) size = {c + t, 2 * c + t};
    else size = {2 * c + t, c + t};
    return {point - size * 0.5f, point + size * 0.5f};
}

std::vector<Vec2> CornerArea(Players colour) {
    // `from` is the lower-left point of a 4 by 4 square, so Blue covers x 2 to 6 and y -6 to -2.
    Vec2 from{2, -6};
    switch (colour) {
    case Players::Blue: from = {2, -6}; break;
    case Players::Green: from = {-6, -6}; break;
    case Players::Red: from = {-6, 2}; break;
    default: from = {2, 2}; break;
    }
    std::vector<Vec2> out;
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) out.push_back({from.x + 0.5f * float(i), from.y + 0.5f * float(j)});
    return out;
}

std::vector<Vec2> MapPoints() {
    std::vector<Vec2> out;
    for (int i = 0; i <= 24; ++i)
        for (int j = 0; j <= 24; ++j) out.push_back({-6 + 0.5f * float(i), -6 + 0.5f * float(j)});
    return out;
}

std::vector<Vec2> FarFrom(const std::vector<Vec2>& points, const std::vector<Vec2>& away, float distance) {
    std::vector<Vec2> out;
    for (Vec2 p : points) {
        bool far = true;
        // A point at exactly `distance` is dropped, and an empty `away` keeps every point.
        for (Vec2 a : away) far = far && Vec2::Distance(p, a) > distance;
        if (far) out.push_back(p);
    }
    return out;
}

BotThresholds ThresholdsFor(int difficult) {
    switch (difficult) {
    case int(Difficult::Easy): return {50, 50, 10, 1, 30, 60, true};
    case int(Difficult::Medium): return {25, 25, 5, 1.5f, 15, 30, true};
    case int(Difficult::Hard): return {5, 5, 1, 2, 5, 15, true};
    default: return {90, 90, 20, 1, 50, 90, false};
    }
}

// One roll is held against all thresholds. On Medium a 10 misses 25 for Bonus and Follow but
// passes 5, giving Patrol, then Idle. Idle is added unconditionally, so the list is never empty.
std::vector<Goal> GoalsFor(int roll, int difficult) {
    const BotThresholds t = ThresholdsFor(difficult);
    std::vector<Goal> goals;
    if (roll >= t.bonus) goals.push_back(Goal::Bonus);
    if (roll >= t.follow) goals.push_back(Goal::Follow);
    if (roll >= t.patrol) goals.push_back(Goal::Patrol);
    goals.push_back(Goal::Idle);
    return goals;
}

} // namespace Quorrel::Frolix::Games::BattleCity::Rules
