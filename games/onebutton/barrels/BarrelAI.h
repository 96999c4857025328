#pragma once
// A bot seat of Barrels. It has only the barrel's fire button and decides when to press it: when
// a rival lies inside a small random cone round the turning cannon, when a pickup lies inside a
// cone behind the barrel and near enough for the recoil to carry the barrel onto it, or else
// when a random timer runs out. It looks at the rivals and pickups through snapshots taken now
// and then, so it may still fire at something that has gone since.
#include <vector>

#include "engine/core/Object.h"
#include "games/arena/ArenaBot.h"
#include "games/onebutton/barrels/BarrelsTuning.h"

namespace Quorrel::Frolix::Games::Barrels {

class Barrel;
class Barrels;
class Bonus;

class BarrelAI : public Arena::ArenaBot {
public:
    // Designer-set.
    engine::Ref<Barrel> barrel;
    std::vector<DifficultData> difficultData;  // one row per difficulty

    void Init(Barrels& game);
    void OnUpdate(float dt) override;

    // The row for a difficulty: the first that matches, else the first row with a logged error,
    // else all zero (the bot fires whenever its barrel can).
    static DifficultData RowFor(const std::vector<DifficultData>& rows, Difficult difficult);
    // Whether the angle `theta` lies on the sweep from `last` to `current` (the shorter way).
    static bool IsAngleBetween(float theta, float last, float current);
    // Signed angle from u to v in degrees, counter-clockwise positive; 0 when either is zero.
    static float Signed(engine::Vec2 u, engine::Vec2 v);

    const DifficultData& Row() const { return _difficultData; }
    float RivalCone() const { return _playerShotAnge; }
    float BonusCone() const { return _bonusShotAngle; }

private:
    void RefreshAngle();
    void InfoRefresh(float dt);
    void UpdateAI(float dt);
    bool CanNextShot(float dt);
    bool CanShotToPlayer();
    bool CanShotToBonus();
    bool CanShotRandom(float dt);
    // The cone test: inside now, or swept over the cone's edge since the last tick.
    static bool InCone(float current, float last, float halfWidth);

    Barrels* _game = nullptr;
    float _nextShot = 0;
    float _nextRefresh = 0;
    float _randomShot = 0;
    engine::Vec2 _lastDirection{};
    float _playerShotAnge = 0;
    float _bonusShotAngle = 0;
    std::vector<engine::Ref<Bonus>> _bonuses;
    std::vector<engine::Ref<Barrel>> _opponents;
    bool _snapshot = false;
    DifficultData _difficultData;
};

} // namespace Quorrel::Frolix::Games::Barrels
