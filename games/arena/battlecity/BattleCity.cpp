/*
 * Runs a tank match on a tile map, from map choice to pickups and wall damage. Set-up draws and
 * loads a map and, when a seat is a bot's, waits for a navigation build. During play BulletDamage
 * edits the top tile layer and marks the navigation dirty, and NavMeshControl turns that mark into
 * spaced updates. Brick cells share one table of remaining quarters, which has to be emptied
 * before a new map is used. Slow work runs as coroutines, which hand results back through shared
 * pointers.
 */
#include "games/arena/battlecity/BattleCity.h"

#include <algorithm>

#include "core/audio/SoundOneShot.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"

namespace Quorrel::Frolix::Games::BattleCity {

using General::Common::SoundOneShot;
using General::Common::SoundType;
using engine::Vec2;
using engine::Vec3i;

BattleCity* BattleCity::Running() { return dynamic_cast<BattleCity*>(Level::Existing()); }

// ---- Pools. ----

void BattleCity::BuildPools() {
    using General::Common::MakeFromTemplate;
    using General::Common::Pool;
    // The callback tests this reference before using the level, so a bullet made after the level
    // is gone is not initialised with it.
    engine::Ref<BattleCity> self(this);
    _bullets = Pool<Bullet>(MakeFromTemplate<Bullet>(bulletPrefab, poolBody, [self](Bullet& b) {
                                if (self) b.Init(*self, Map::CellSize);
                            }),
                            [](const Bullet& b) { return !b.IsActive(); });
    _bulletExplosions = Pool<ExplosionEffect>(MakeFromTemplate<ExplosionEffect>(bulletExplosionPrefab, poolBody));
    _tankExplosions = Pool<ExplosionEffect>(MakeFromTemplate<ExplosionEffect>(tankExplosionPrefab, poolBody));
    _bonuses = Pool<Bonus>(MakeFromTemplate<Bonus>(bonusPrefab, poolBody, [](Bonus& b) { b.Hide(); }));
    _bullets.Fill(bulletCount);
    _bulletExplosions.Fill(bulletExplosionCount);
    _tankExplosions.Fill(tankExplosionCount);
    _bonuses.Fill(bonusCount);
    // Tanks that took the Ship cross water; the pair is put back when the level goes.
    const int water = engine::LayerMask::NameToLayer("Water");
    const int top = engine::LayerMask::NameToLayer("Always Top");
    if (water >= 0 && top >= 0) _shipsOverWater = std::make_unique<engine::ScopedLayerCollision>(water, top, true);
}

ExplosionEffect* BattleCity::GetExplosionEffect(ExplosionEffect::Type type) {
    switch (type) {
    case ExplosionEffect::Type::Bullet: return _bulletExplosions.Get();
    case ExplosionEffect::Type::Tank: return _tankExplosions.Get();
    }
    return nullptr;
}

void BattleCity::OnDestroy() {
    // Dropping the scoped override here restores the layer pair before the base class tears down,
    // not later when the members are destroyed.
    _shipsOverWater.reset();
    ArenaLevel::OnDestroy();
}

// ---- Seats. ----

void BattleCity::BeforeSeats() {
    // Cleared first, so that a match without bots does not inherit the flag from one with them.
    // While it is false no navigation is built or updated.
    _withAIs = false;
    for (const auto& p : _game.players) _withAIs = _withAIs || p.ai;
}

void BattleCity::SetUpBot(TankAI& bot, const Game::Player& seat) {
    bot.Init(*this);
    bot.isActive = seat.ai;
}

engine::Routine BattleCity::SetUpPawn(Tank& pawn, const Game::Player& seat, const Arena::PlayerData& data) {
    return pawn.Init(seat.id, data.joystick, *this);
}

engine::Routine BattleCity::AfterSeatsAsync() {
    // Cells are keyed by coordinates alone, so quarters shot away on the previous map would
    // otherwise be missing from the bricks of the new one.
    _bricksSides.clear();
    co_await GenerateMap();
    if (!SetUpFailure().empty()) co_return;
    const Map* map = _activeMap.Get();
    _currentBonusWeights = Rules::MatchBonusWeights(bonusWeights, map && map->Bottom());
}

void BattleCity::PlayStartSound() { SoundOneShot::Play(SoundType::StartLevel8Bit, 0.4f, 0); }

void BattleCity::ShowControlsAtStart(TankPlayer& seat) {
    if (Tank* tank = seat.Pawn()) tank->SetShield(5, 0.05f);
    ArenaLevel::ShowControlsAtStart(seat);
}

void BattleCity::OnFirstPlay() { StartRoutine(BonusControl()); }

void BattleCity::Dead(Players player, Players killer) { ArenaLevel::Dead(player, killer); }

// ---- Map choice and loading. ----

int BattleCity::ChooseMap(const std::vector<MapWeight>& table, const std::string& last, float r) {
    if (table.empty()) return -1;
    const std::vector<int> candidates = Rules::MapCandidates(table, last);
    std::vector<float> weights;
    for (int i : candidates) weights.push_back(table[std::size_t(i)].weight);
    // The pick is a position among the candidates and has to be turned back into a table row: with
    // candidates 0, 2 and 3, a pick of 1 returns row 2.
    return candidates[std::size_t(Rules::WeightedPick(weights, r))];
}

engine::Routine BattleCity::GenerateMap() {
    const std::string last = engine::Preferences::GetString(LastMapPlayerPrefName, "");
    // Sums the same candidates that ChooseMap will draw from, so the random number covers exactly
    // their combined weight.
    float total = 0;
    for (int i : Rules::MapCandidates(mapsReferences, last)) total += mapsReferences[std::size_t(i)].weight;
    const int chosen = ChooseMap(mapsReferences, last, engine::Random::Range(0.f, total));
    // A map that does not load gives way to the others in table order; the key kept is the map played.
    std::vector<int> order;
    if (chosen >= 0) order.push_back(chosen);
    for (int i = 0; i < int(mapsReferences.size()); ++i)
        if (i != chosen) order.push_back(i);
    Map* loaded = nullptr;
    std::string tried;
    for (int i : order) {
        const std::string& key = mapsReferences[std::size_t(i)].map;
        // Stored before the load is tried. A key that fails is overwritten by the next one, so
        // what remains is the map played, or the last one tried when none loads.
        engine::Preferences::SetString(LastMapPlayerPrefName, key);
        engine::Preferences::Save();
        loaded = Map::Load(key);
        if (loaded) break;
        tried += (tried.empty() ? "" : ", ") + key;
        engine::Log::Warningf("{}: map \"{}\" did not load", id, key);
    }
    if (!loaded) {
        FailSetUp(mapsReferences.empty() ? std::string("no map in the table")
                                         : "no map could be loaded (tried " + tried + ")");
        co_return;
    }
    _activeMap = loaded;
    co_await engine::NextFrame();
    if (!_withAIs) co_return;
    // Raised before the build starts so that NavMeshControl does not begin an update beside it.
    // NavMeshBuild lowers it at the end, whether or not the build landed.
    _navMeshUpdating = true;
    co_await NavMeshBuild(true, buildTimeout);
}

// ---- Navigation. ----

engine::Routine BattleCity::Race(engine::Task<bool> job, float timeout, std::shared_ptr<bool> result) {
    // Unscaled time keeps the limit running while the time scale is 0. A job that misses the
    // deadline is not cancelled here; its result is just reported as false.
    const double deadline = engine::Time::unscaledTimeAsDouble() + double(timeout);
    auto decided = engine::Until([job, deadline] { return job.IsCompleted() || engine::Time::unscaledTimeAsDouble() >= deadline; });
    co_await decided;
    *result = job.IsCompleted() && !job.IsFaulted() && job.Result();
}

engine::Routine BattleCity::NavMeshBuild(bool full, float timeout) {
    // The level can be destroyed during the wait, so the reference is tested before a member is
    // touched again.
    engine::Ref<BattleCity> self(this);
    auto landed = std::make_shared<bool>(false);
    if (auto* s = surface.Get()) {
        // A named task: a temporary inside the awaited call would be destroyed twice.
        engine::Task<bool> job = full ? s->BuildAsync() : s->UpdateAsync();
        auto race = Race(job, timeout, landed);
        co_await std::move(race);
    }
    if (!self) co_return;
    // After a failure or a timeout the dirty mark and the next update time stay as they were, so a
    // pending update can be tried again on a later frame. Without a surface this branch is skipped
    // too.
    if (*landed) {
        _navMeshDirty = false;
        _navMeshNextUpdateTime = Timer() + meshUpdateDelay;
    }
    _navMeshUpdating = false;
}

void BattleCity::NavMeshControl() {
    // Gathers the damage of many shots into one update. With a delay of 2, after an update that
    // landed at 10 s a wall hit at 10.5 s waits until 12 s.
    if (!_withAIs || !_navMeshDirty || _navMeshUpdating || Timer() < _navMeshNextUpdateTime) return;
    _navMeshUpdating = true;
    StartRoutine(NavMeshBuild(false, updateTimeout));
}

void BattleCity::UpdateRunning(float) { NavMeshControl(); }

// ---- Pickups. ----

BonusType BattleCity::GetBonusType() const {
    if (_currentBonusWeights.empty()) return BonusType::PowerUp;
    std::vector<float> weights;
    for (const auto& row : _currentBonusWeights) weights.push_back(row.weight);
    // The upper bound is the sum of the same weights that are picked from, so a row's chance is
    // its share of that sum.
    const int i = Rules::WeightedPick(weights, engine::Random::Range(0.f, Rules::TotalWeight(weights)));
    return _currentBonusWeights[std::size_t(i)].type;
}

std::vector<Vec2> BattleCity::TankPositions() const {
    std::vector<Vec2> out;
    for (const auto& seat : _players)
        if (const Tank* tank = seat.Pawn()) out.push_back(tank->Position());  // out tanks stay where they fell
    return out;
}

std::vector<Vec2> BattleCity::BonusPositions() const {
    std::vector<Vec2> out;
    _bonuses.ForEach([&out](const Bonus& b) {
        // The pool also holds hidden pickups. Counting them would fill bonusMax at once and keep
        // new pickups away from empty places.
        if (b.IsActive()) out.push_back(b.Position());
    });
    return out;
}

// Bricks do not block, so a pickup may be placed on a brick cell. Without a map nothing is
// blocked.
bool BattleCity::Blocked(Vec2 point) const {
    const Map* map = _activeMap.Get();
    if (!map) return false;
    if (auto* top = map->Top(); top && top->GetTile<StoneTile>(top->WorldToCell(point))) return true;
    if (auto* bottom = map->Bottom(); bottom && bottom->GetTile<WaterTile>(bottom->WorldToCell(point))) return true;
    return false;
}

// The points are taken by value because the coroutine outlives the call that starts it. When no
// point passes the three filters, the output stays empty and the caller spawns nothing.
engine::Routine BattleCity::SearchPoint(std::vector<Vec2> points, std::shared_ptr<std::optional<Vec2>> out) {
    // One filter a frame, so no frame does the whole search.
    co_await engine::NextFrame();
    points = Rules::FarFrom(points, TankPositions(), 2);
    co_await engine::NextFrame();
    points = Rules::FarFrom(points, BonusPositions(), 2);
    co_await engine::NextFrame();
    std::erase_if(points, [this](Vec2 p) { return Blocked(p); });
    if (!points.empty()) *out = points[std::size_t(engine::Random::Range(0, int(points.size())))];
}

engine::Routine BattleCity::BonusControl() {
    auto spawnAt = [this](Vec2 p) {
        if (Bonus* bonus = GetBonus()) bonus->Spawn(p, GetBonusType());
    };
    // One point is sought in the corner of each seat before a pickup is spawned, so the opening
    // searches do not see one another's results. The spawns then follow with random gaps, without
    // a check against bonusMax.
    std::vector<Vec2> opening;
    for (std::size_t i = 0; i < _players.size(); ++i) {
        auto found = std::make_shared<std::optional<Vec2>>();
        auto search = SearchPoint(Rules::CornerArea(_players[i].player), found);
        co_await std::move(search);
        if (*found) opening.push_back(**found);
    }
    for (Vec2 p : opening) {
        spawnAt(p);
        co_await Rules::Wait(engine::Random::Range(bonusSpawnRange.x, bonusSpawnRange.y));
    }
    while (gameObject().activeInHierarchy()) {
        // At the limit the round is skipped but the wait below still runs, so a freed place is
        // filled after the current wait and not at once.
        if (int(BonusPositions().size()) < bonusMax) {
            auto found = std::make_shared<std::optional<Vec2>>();
            auto search = SearchPoint(Rules::MapPoints(), found);
            co_await std::move(search);
            if (*found) spawnAt(**found);
        }
        co_await Rules::Wait(engine::Random::Range(bonusSpawnRange.x, bonusSpawnRange.y));
    }
}

// ---- Ice. ----

void BattleCity::IceBullets(Players player, float iceTime) {
    // The new freeze may belong to another colour. If Blue's freeze holds Red's bullets and Red
    // then starts one, the new routine passes over Red's bullets both when freezing and when
    // thawing, so they have to be released here.
    if (_iceBulletsCoroutine.IsRunning()) {
        StopRoutine(_iceBulletsCoroutine);
        // The cut freeze lets its bullets fly on: a frozen bullet would hold its shooter's shot.
        for (auto& ref : _iced)
            if (Bullet* b = ref.Get(); b && b->IsActive()) b->Ice(false);
    }
    _iced.clear();
    _iceBulletsCoroutine = StartRoutine(IceRoutine(player, iceTime));
}

engine::Routine BattleCity::IceRoutine(Players player, float iceTime) {
    _bullets.ForEach([this, player](Bullet& b) {
        if (!b.IsActive() || b.Player() == player) return;
        b.Ice(true);
        _iced.emplace_back(&b);
    });
    co_await Rules::Wait(iceTime);
    // Goes through the pool and not the saved list, which serves the case where a freeze is cut
    // short. Bullets that have become inactive in the meantime are passed over.
    _bullets.ForEach([player](Bullet& b) {
        if (b.IsActive() && b.Player() != player) b.Ice(false);
    });
    _iced.clear();
}

// ---- Bricks. ----

int BattleCity::GetBricksSides(Vec3i cell) {
    // 15 has four bits set, one for each quarter. Asking for an unknown cell also stores it as
    // whole, which is why this method is not const.
    auto [it, added] = _bricksSides.try_emplace({cell.x, cell.y}, 15);
    return it->second;
}

bool BattleCity::SetBricksSides(Vec3i cell, int sides) {
    _bricksSides[{cell.x, cell.y}] = sides;
    return true;
}

bool BattleCity::ApplyDamageParts(Vec3i cell, const std::vector<int>& parts) {
    const int mask = Rules::ClearParts(GetBricksSides(cell), parts);
    SetBricksSides(cell, mask);
    return mask == 0;
}

bool BattleCity::BulletDamage(const DamageRect& bounds, bool armor) {
    Map* map = _activeMap.Get();
    engine::Tilemap* top = map ? map->Top() : nullptr;
    if (!top) return false;
    const Vec3i from = top->WorldToCell(bounds.min);
    const Vec3i to = top->WorldToCell(bounds.max);
    if (from.x > to.x) return false;
    // Half a cell is added to a cell's corner to get its centre, the point that the brick quarters
    // and the steel test are measured from.
    const Vec2 half{Map::CellSize / 2, Map::CellSize / 2};
    bool hit = false;
    for (int x = from.x; x <= to.x; ++x)
        for (int y = from.y; y <= to.y; ++y) {
            const Vec3i cell{x, y, 0};
            const auto tile = top->GetTile(cell);
            if (!tile) continue;
            const Vec2 centre = top->CellToWorld(cell) + half;
            if (dynamic_cast<BricksTile*>(tile.get())) {
                const auto parts = Rules::DamagedParts(bounds, centre);
                if (!parts.empty()) {
                    // With no quarter left the tile goes. Otherwise it stays and is refreshed, so
                    // that it can show the quarters still standing.
                    if (ApplyDamageParts(cell, parts)) top->RemoveTile(cell);
                    else top->RefreshTile(cell);
                }
                hit = true;  // a covered brick cell counts, even with no quarter inside
            } else if (armor && dynamic_cast<StoneTile*>(tile.get()) && bounds.Contains(centre)) {
                // Steel has no quarters: it goes whole, and just for an armor hit whose rectangle
                // covers the centre. Any other touch of steel does not count as a hit here.
                top->RemoveTile(cell);
                hit = true;
            }
        }
    if (!hit) return false;
    // Done once per call, however many cells were struck, so one shot gives one sound and one mark
    // for NavMeshControl.
    _navMeshDirty = true;
    SoundOneShot::Play(SoundType::BrickHit8Bit, 0.5f, 0);
    return true;
}

bool BattleCity::CanDestroyTile(Vec2 position, bool withStone) const {
    const Map* map = _activeMap.Get();
    const engine::Tilemap* top = map ? map->Top() : nullptr;
    if (!top) return false;
    const Vec3i cell = top->WorldToCell(position);
    if (top->GetTile<BricksTile>(cell)) return true;
    return withStone && top->GetTile<StoneTile>(cell);
}

} // namespace Quorrel::Frolix::Games::BattleCity
