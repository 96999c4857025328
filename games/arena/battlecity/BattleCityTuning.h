#pragma once
// BattleCity's value records and the pure rules the level, the tanks and the bots share: the
// four-way drive rule, the grid snaps, the weighted draws, the brick quarters and the damage
// rectangle, the spawner's corner areas and filters, and the bot's per-difficulty table.
#include <optional>
#include <string>
#include <vector>

#include "core/Difficult.h"
#include "core/Players.h"
#include "engine/base/Types.h"
#include "engine/core/Routine.h"

namespace Quorrel::Frolix::Games::BattleCity {

using General::Enums::Difficult;
using General::Enums::Players;

enum class TankType { Basic = 0, Fast = 1, Power = 2, Armor = 3 };
enum class BonusType { None = -1, PowerUp = 0, Shield = 1, Ice = 2, Ship = 3 };

// One body of a tank: how many hits it takes, how fast it drives and shoots.
struct TankBody {
    TankType type = TankType::Basic;
    int health = 0;
    float moveSpeed = 0;    // units per second
    int bullets = 0;        // own bullets in flight at once
    float bulletSpeed = 0;  // units per second
};

// A row of the map table: the map asset's key and its weight.
struct MapWeight {
    std::string map;
    float weight = 1;
};

struct BonusWeight {
    BonusType type = BonusType::PowerUp;
    float weight = 1;
};

// An axis-aligned rectangle in world units; points on an edge are inside.
struct DamageRect {
    engine::Vec2 min, max;
    bool Contains(engine::Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

namespace Rules {

// Waits this much game time counted frame by frame from zero, so a seed replays the same frames
// whenever the match began.
engine::Routine Wait(float seconds);

// The four-way direction of a drag or a velocity: the larger component wins, equal ones count
// as vertical; a zero vector gives down.
engine::Vec2 FourWay(engine::Vec2 v);
// The four-way direction of v other than `blocked`: v's other axis, or back when v has none.
engine::Vec2 FourWayAvoiding(engine::Vec2 v, engine::Vec2 blocked);
// Each coordinate to the nearest multiple of `unit`, halves to even.
engine::Vec2 RoundToNearest(engine::Vec2 position, float unit);
// The rotation in [0, 360) that turns the up axis onto a four-way direction.
float FacingAngle(engine::Vec2 direction);

// The weighted walk: r in [0, total]; the first row that takes r to 0 or below; else the first.
// -1 for an empty list.
int WeightedPick(const std::vector<float>& weights, float r);
float TotalWeight(const std::vector<float>& weights);

// The map table's candidates: every row not named `last`, or the whole table when none is left.
std::vector<int> MapCandidates(const std::vector<MapWeight>& table, const std::string& last);
// The pickup table of a match: Ship only on a map with water.
std::vector<BonusWeight> MatchBonusWeights(const std::vector<BonusWeight>& table, bool hasWater);

// Brick quarters: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
constexpr int QuarterBit(int index) { return 1 << (3 - index); }
engine::Vec2 QuarterOffset(int index);
// The quarters whose centres lie inside the rectangle, for a cell centred at `centre`.
std::vector<int> DamagedParts(const DamageRect& bounds, engine::Vec2 centre);
// The mask with those quarters cleared; a bad index warns and is skipped.
int ClearParts(int mask, const std::vector<int>& parts);
// The collision outline of a brick mask's quarters, in cell units.
std::vector<std::vector<engine::Vec2>> QuarterShapes(int mask);

// The damage rectangle of a bullet touching a wall at `point`.
DamageRect BulletRect(engine::Vec2 point, engine::Vec2 direction, TankType shooter, float cellSize, float trouble);

// The spawner's corner area of a colour: 9 x 9 points 0.5 apart.
std::vector<engine::Vec2> CornerArea(Players colour);
// The whole map's points: 25 x 25 from -6 to 6.
std::vector<engine::Vec2> MapPoints();
// The points farther than `distance` from every one of `away`.
std::vector<engine::Vec2> FarFrom(const std::vector<engine::Vec2>& points, const std::vector<engine::Vec2>& away,
                                  float distance);

// The bot's table: a goal try fails when the roll is below its threshold.
struct BotThresholds {
    int bonus, follow, patrol;
    float distanceScale;  // of activeDistance
    int tank;             // a tank ahead is shot at when the roll is at or above it
    int wall;             // a wall is not shot at when the roll is below it
    bool closeness;       // walls too close are not shot at
};
BotThresholds ThresholdsFor(int difficult);
enum class Goal { Bonus, Follow, Patrol, Idle };
// The goals in try order for one roll, ending with the fallback.
std::vector<Goal> GoalsFor(int roll, int difficult);

} // namespace Rules
} // namespace Quorrel::Frolix::Games::BattleCity
