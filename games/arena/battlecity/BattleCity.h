#pragma once
// The tank battle on a tile map: each seat drives a tank over one of several maps of brick,
// steel and water, shoots bricks away a quarter at a time, takes pickups and is out when its
// lightest body is hit. The last tank standing wins; seats rank by how long they lasted, then
// by kills. The map is drawn by weight at every match, never the previous match's twice in a
// row (the key of the map played is stored).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Pool.h"
#include "engine/base/Types.h"
#include "engine/core/Task.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/Physics2D.h"
#include "games/arena/ArenaLevel.h"
#include "games/arena/battlecity/BattleCityTuning.h"
#include "games/arena/battlecity/Map.h"
#include "games/arena/battlecity/Pieces.h"
#include "games/arena/battlecity/Tank.h"
#include "games/arena/battlecity/TankAI.h"

namespace Quorrel::Frolix::Games::BattleCity {

// A seat: Score is the time it lasted, SubScore its kills.
struct TankPlayer : Arena::ArenaSeat<Tank, TankAI> {
    using ArenaSeat::ArenaSeat;
    int kills = 0;
    double Score() const override { return time; }
    std::optional<double> SubScore() const override { return kills; }
};

class BattleCity : public Arena::ArenaLevel<TankPlayer> {
public:
    using Prefab = std::function<engine::GameObject*(engine::Transform*)>;
    static constexpr const char* LastMapPlayerPrefName = "BattleCityLastMap";

    // Designer-set.
    std::vector<MapWeight> mapsReferences;
    engine::Ref<engine::Transform> poolBody;
    Prefab bulletPrefab, bulletExplosionPrefab, tankExplosionPrefab, bonusPrefab;
    int bulletCount = 12;
    int bulletExplosionCount = 12;
    int tankExplosionCount = 4;
    int bonusCount = 12;
    int bonusMax = 4;
    std::vector<BonusWeight> bonusWeights;
    engine::Vec2 bonusSpawnRange{4, 8};  // seconds between pickups
    engine::Ref<engine::NavSurface> surface;
    float meshUpdateDelay = 2;  // seconds after a landed build or update before the next update
    float buildTimeout = 5;     // real seconds a navigation build may take
    float updateTimeout = 2;    // and an update

    static BattleCity* Running();

    const std::vector<TankPlayer>& GetPlayers() const { return _players; }
    const std::vector<engine::Ref<Bonus>>& GetBonuses() const { return _bonuses.Items(); }
    Map* ActiveMap() const { return _activeMap.Get(); }
    // Plays on a map loaded by other means (tools and tests); the set-up loads its own.
    void UseMap(Map* map) { _activeMap = map; }
    bool WithAIs() const { return _withAIs; }
    bool NavMeshDirty() const { return _navMeshDirty; }
    bool NavMeshUpdating() const { return _navMeshUpdating; }
    float NavMeshNextUpdateTime() const { return _navMeshNextUpdateTime; }
    const std::vector<BonusWeight>& CurrentBonusWeights() const { return _currentBonusWeights; }

    // A seat's tank is destroyed; the killer's seat gets a kill.
    void Dead(Players player, Players killer);

    // ---- Pools. ----
    Bullet* GetBullet() { return _bullets.Get(); }
    ExplosionEffect* GetExplosionEffect(ExplosionEffect::Type type);
    Bonus* GetBonus() { return _bonuses.Get(); }
    const std::vector<engine::Ref<Bullet>>& Bullets() const { return _bullets.Items(); }

    // One weighted draw from the match's pickup table; PowerUp when it is empty.
    BonusType GetBonusType() const;
    // Freezes the bullets of the other colours for `iceTime` seconds. A running freeze is cut:
    // its bullets fly on first, so none hangs for the rest of the match.
    void IceBullets(Players player, float iceTime);

    // ---- The map. ----
    // Damages the walls inside the rectangle; true when a wall was hit.
    bool BulletDamage(const DamageRect& bounds, bool armor);
    // Clears the quarters of a brick cell; true when none is left.
    bool ApplyDamageParts(engine::Vec3i cell, const std::vector<int>& parts);
    // Whether the top-layer cell at the position holds a brick (or, withStone, a steel) tile.
    bool CanDestroyTile(engine::Vec2 position, bool withStone) const;
    // A cell's quarters left; a cell not asked for before is whole.
    int GetBricksSides(engine::Vec3i cell);
    bool SetBricksSides(engine::Vec3i cell, int sides);
    // The index of the table row drawn with r in [0, sum of the candidates' weights].
    static int ChooseMap(const std::vector<MapWeight>& table, const std::string& last, float r);
    // Whether a cell of the map's top layer holds steel, or of its bottom water.
    bool Blocked(engine::Vec2 point) const;

    // Waits for a navigation job or for `timeout` real seconds, whichever comes first; the
    // result is true only for a job that landed.
    static engine::Routine Race(engine::Task<bool> job, float timeout, std::shared_ptr<bool> result);

    void OnDestroy() override;

protected:
    void BuildPools() override;
    void BeforeSeats() override;
    void SetUpBot(TankAI& bot, const Game::Player& seat) override;
    engine::Routine SetUpPawn(Tank& pawn, const Game::Player& seat, const Arena::PlayerData& data) override;
    engine::Routine AfterSeatsAsync() override;
    void PlayStartSound() override;
    void ShowControlsAtStart(TankPlayer& seat) override;
    void OnFirstPlay() override;
    void UpdateRunning(float dt) override;
    bool GuardsRepeatedOut() const override { return true; }
    void CreditKill(TankPlayer& killer, TankPlayer&) override { ++killer.kills; }

private:
    engine::Routine GenerateMap();
    engine::Routine NavMeshBuild(bool full, float timeout);
    void NavMeshControl();
    engine::Routine BonusControl();
    engine::Routine SearchPoint(std::vector<engine::Vec2> points, std::shared_ptr<std::optional<engine::Vec2>> out);
    engine::Routine IceRoutine(Players player, float iceTime);
    std::vector<engine::Vec2> TankPositions() const;
    std::vector<engine::Vec2> BonusPositions() const;

    engine::Ref<Map> _activeMap;
    General::Common::Pool<Bullet> _bullets;
    General::Common::Pool<ExplosionEffect> _bulletExplosions;
    General::Common::Pool<ExplosionEffect> _tankExplosions;
    General::Common::Pool<Bonus> _bonuses;
    std::vector<BonusWeight> _currentBonusWeights;
    // The quarters left of each brick cell, by (x, y).
    std::map<std::pair<int, int>, int> _bricksSides;
    engine::RoutineHandle _iceBulletsCoroutine;
    std::vector<engine::Ref<Bullet>> _iced;  // frozen by the running freeze
    bool _withAIs = false;
    bool _navMeshDirty = false;
    float _navMeshNextUpdateTime = 0;
    bool _navMeshUpdating = false;
    std::unique_ptr<engine::ScopedLayerCollision> _shipsOverWater;
};

} // namespace Quorrel::Frolix::Games::BattleCity
