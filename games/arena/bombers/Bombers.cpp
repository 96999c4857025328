/*
 * Runs a bomb arena on a grid of cells: it builds the map, tracks what occupies each cell,
 * refreshes the maps the bots plan on and spawns pickups. Occupants are recorded in _destroys, and
 * GridDirty only raises flags. The next Update in a running match turns them into one refresh,
 * which rebuilds _grid and _destroyGrid, copies them into flat arrays when bots play, and then
 * raises OnGridChanged. BeforeSeats must size the arrays before AfterSeats builds the pools and
 * the map. Bots have to be stopped before Dispose frees the flat copies their jobs read.
 */
#include "games/arena/bombers/Bombers.h"

#include <exception>

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Rounding.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "games/arena/bombers/Block.h"
#include "games/arena/bombers/Bomb.h"
#include "games/arena/bombers/Bonus.h"
#include "games/arena/bombers/Ice.h"
#include "services/ToolsManager.h"

namespace Quorrel::Frolix::Games::Bomber {

namespace {

// What a cell outside the grid holds: a wall that no blast passes and nothing can write.
class OutsideWall final : public IDestroy {
public:
    // Null here, so a caller that got this wall from OccupantAt must check Object() before using
    // it.
    engine::GameObject* Object() override { return nullptr; }
    bool CanDestroy() const override { return false; }
    void Destroy() override {}
};
// One shared instance, built on first use. It is returned non-const because OccupantAt hands out
// plain IDestroy pointers.
OutsideWall& Outside() {
    static OutsideWall wall;
    return wall;
}

} // namespace

// Null when no level exists or when the existing one is of another kind.
Bombers* Bombers::Running() { return dynamic_cast<Bombers*>(Level::Existing()); }

// ---- The grid. ----

Cell Bombers::CalculateNearestGrid(engine::Vec2 position) const {
    // Inverts CalculateNearestGridPosition: the grid is centred on the world origin, so half its
    // size is added and half a block taken off before dividing by blockSize, which must not be
    // zero. With 13 columns of size 1, x = 0 gives u = 6. On a border between cells the even index
    // wins: x = 0.5 gives 6.5 and cell 6, x = 1.5 gives 7.5 and cell 8.
    const float s = blockSize;
    const float u = (position.x + s * float(levelWidth) / 2 - s / 2) / s;
    const float v = (position.y + s * float(levelHeight) / 2 - s / 2) / s;
    return {int(engine::Rounding::RoundHalfToEven(u)), int(engine::Rounding::RoundHalfToEven(v))};
}

engine::Vec2 Bombers::CalculateNearestGridPosition(Cell cell) const {
    // Gives the cell's centre. With 13 columns of size 1, column 0 lies at 0.5 - 6.5 = -6 and
    // column 12 at 6. Cells outside work too, which the ring of walls relies on.
    const float s = blockSize;
    return {(float(cell.x) + 0.5f) * s - float(levelWidth) * s / 2, (float(cell.y) + 0.5f) * s - float(levelHeight) * s / 2};
}

engine::Vec3 Bombers::Origin() const { return {CalculateNearestGridPosition(Cell{0, 0}), 0}; }

IDestroy* Bombers::OccupantAt(Cell cell) const {
    // Without this test an outside cell would read as empty, because the array's own outside value
    // is a blank Occupant.
    if (!_destroys.Inside(cell)) return &Outside();
    return _destroys.Get(cell).Get();
}

void Bombers::SetOccupant(Cell cell, engine::Behaviour* owner, IDestroy* occupant) {
    // The Ref follows the life of the owner while the occupant is a raw pointer, so both must
    // belong to the same object. If either is null the cell is emptied.
    _destroys.Set(cell, owner && occupant ? Occupant{engine::Ref<engine::Behaviour>(owner), occupant} : Occupant{});
}

void Bombers::ClearOccupantIf(Cell cell, const IDestroy* occupant) {
    // The comparison protects a newer occupant: a piece that leaves late cannot wipe an entry
    // another piece has since taken over.
    if (_destroys.Inside(cell) && _destroys.Get(cell).Get() == occupant) ClearOccupant(cell);
}

// Works from the pawns' live positions, not from the last refresh, so the answer can change within
// a frame. The pointers refer to the level's own seats and are not the caller's to free.
std::vector<BomberPlayer*> Bombers::Item(Cell cell, std::optional<Players> ignorePlayer) {
    std::vector<BomberPlayer*> out;
    for (auto& seat : _players) {
        if (seat.dead || (ignorePlayer && seat.player == *ignorePlayer)) continue;
        const Bomber* pawn = seat.Pawn();
        if (pawn && CalculateNearestGrid(pawn->Body()->position().xy()) == cell) out.push_back(&seat);
    }
    return out;
}

void Bombers::GridDirty(bool boom) {
    _gridIsDirty = true;
    // The flag is only ever raised here, so a later GridDirty(false) in the same frame does not
    // cancel a pending explosion sound.
    if (boom) _boom = true;
}

void Bombers::RefreshGrid() {
    try {
        PrepareMainGrids();
    } catch (const std::exception& e) {
        // The pass sets _noBricks to true before it scans, so an aborted scan could leave it true
        // with bricks still standing. Resetting it keeps BonusControl from spawning pickups on a
        // half-read map.
        _noBricks = false;
        engine::Log::Error(std::string("Have error in PrepareMainGrids! Message: ") + e.what());
        if (auto* tools = MobileTools::ToolsManager::Instance()) tools->CrashReportLogException(e);
    }
    if (_withAIs) {
        // Jobs left from a frame whose late tick did not run still read the copies.
        for (auto& seat : _players)
            if (BomberAI* bot = seat.Bot()) bot->CompleteJobs();
        PrepareNativeGrids();
    }
}

// Rebuilds both maps in one scan, column by column. A bomb marks cells on both sides of the scan
// position, so frameUpdated tells a mark made in this pass from one left by an earlier frame.
void Bombers::PrepareMainGrids() {
    _noBricks = true;
    const auto frame = engine::Time::frameCount();
    for (int x = 0; x < levelWidth; ++x)
        for (int y = 0; y < levelHeight; ++y) {
            const Cell cell{x, y};
            IDestroy* occupant = _destroys.Get(cell).Get();
            GridItem& item = *_grid.At(cell);
            item.walkable = occupant == nullptr;
            // The cast gives null for an empty cell as well as for other occupants, so only bombs
            // enter the branch.
            if (auto* bomb = dynamic_cast<Bomb*>(occupant)) {
                item.dangerous = true;
                const int reach = bomb->ExplosionLength();
                for (const Cell d : Directions)
                    for (int l = 1; l <= reach; ++l) {
                        // Each arm stops at the grid's edge or at the first occupant, which is not
                        // marked itself. A bomb on (4, 4) with reach 2 and a brick on (6, 4) marks
                        // (5, 4) to the right, but (3, 4) and (2, 4) to the left. The Inside test
                        // must come first, since At returns null outside.
                        const Cell c{x + d.x * l, y + d.y * l};
                        if (!Inside(c) || _destroys.Get(c).Get()) break;
                        GridItem& marked = *_grid.At(c);
                        marked.dangerous = true;
                        marked.frameUpdated = frame;
                    }
            }
            // Clears danger left from earlier frames. A cell marked ahead of the scan, such as (5,
            // 4) by a bomb on (4, 4), already carries this frame's number and keeps its mark. The
            // test must therefore run before frameUpdated is written below.
            if (item.walkable && item.frameUpdated != frame) item.dangerous = false;
            item.frameUpdated = frame;
            DestroyItem& d = *_destroyGrid.At(cell);
            d.nullable = occupant == nullptr;
            if (occupant) {
                d.bomb = dynamic_cast<Bomb*>(occupant) != nullptr;
                d.destroyable = occupant->CanDestroy();
                // Once one brick is found the flag is false and the remaining casts are skipped.
                if (_noBricks && dynamic_cast<Brick*>(occupant)) _noBricks = false;
            } else {
                d.bomb = d.destroyable = false;
            }
        }
}

void Bombers::PrepareNativeGrids() {
    if (!_nativeGrid || !_nativeDestroyGrid) return;
    for (int x = 0; x < levelWidth; ++x)
        for (int y = 0; y < levelHeight; ++y) {
            // The flat copies are laid out row by row, unlike CellArray, which goes column by
            // column, so the arrays cannot be copied whole. On a 13 x 11 grid, cell (2, 3) is item
            // 3 * 13 + 2 = 41 here and 2 * 11 + 3 = 25 there.
            const std::size_t i = std::size_t(y) * std::size_t(levelWidth) + std::size_t(x);
            if (i < _nativeGrid->size()) (*_nativeGrid)[i] = _grid.Get(x, y);
            if (i < _nativeDestroyGrid->size()) (*_nativeDestroyGrid)[i] = _destroyGrid.Get(x, y);
        }
}

void Bombers::Dispose() {
    // From here on NativeGrid and NativeDestroyGrid return null and PrepareNativeGrids does
    // nothing.
    _nativeGrid.reset();
    _nativeDestroyGrid.reset();
}

// ---- Seats. ----

void Bombers::BeforeSeats() {
    // The arrays take their size here, so levelWidth and levelHeight must not change afterwards:
    // the loops over the grid dereference At without a null check.
    _destroys = CellArray<Occupant>(levelWidth, levelHeight);
    _grid = CellArray<GridItem>(levelWidth, levelHeight);
    // The last argument is what cells outside read as: occupied, not a bomb and not destroyable,
    // which matches the wall OccupantAt gives. Cells inside start with nullable true.
    _destroyGrid = CellArray<DestroyItem>(levelWidth, levelHeight, DestroyItem{false, false, false});
    _withAIs = false;
    for (const auto& p : _game.players) _withAIs = _withAIs || p.ai;
    const std::size_t cells = std::size_t(levelWidth > 0 && levelHeight > 0 ? levelWidth * levelHeight : 0);
    if (_withAIs) {
        _nativeGrid.emplace(cells);
        _nativeDestroyGrid.emplace(cells);
    }
}

bool Bombers::SeatIsPlayable(int seat) {
    if (seat < 0 || seat >= int(_game.players.size())) return false;
    const Players colour = _game.players[std::size_t(seat)].player;
    // A seat needs both a pawn and a bot of its colour, even when a person plays it, because the
    // bot is set up either way and merely left inactive.
    return FindPawn(colour) && FindBot(colour);
}

void Bombers::SetUpBot(BomberAI& bot, const Game::Player& seat) {
    bot.Init(*this);
    bot.isActive = seat.ai;
}

engine::Routine Bombers::SetUpPawn(Bomber& pawn, const Game::Player& seat, const Arena::PlayerData& data) {
    return pawn.Init(seat.id, data.joystick, *this);
}

void Bombers::AfterSeats() {
    _gridIsDirty = true;
    BuildPoolsForSeats();
    GenerateMap();
}

// Every pool is sized per seat, so _players must be filled by now: with four seats and bombCount
// 3, twelve bombs are made up front. An object counts as free while it is inactive.
void Bombers::BuildPoolsForSeats() {
    using General::Common::MakeFromTemplate;
    using General::Common::Pool;
    const int n = int(_players.size());
    // The callbacks capture this handle and test it, so an object built after the level is gone
    // skips its set-up instead of reaching a dead level.
    engine::Ref<Bombers> self(this);
    _bombs = Pool<Bomb>(MakeFromTemplate<Bomb>(bombPrefab, poolsParent, [self](Bomb& b) {
                            if (self) b.Initialize(*self);
                        }),
                        [](const Bomb& b) { return !b.IsActive(); });
    _bombExplosions = Pool<BombExplosionEffect>(MakeFromTemplate<BombExplosionEffect>(bombExplosionPrefab, poolsParent),
                                                [](const BombExplosionEffect& e) { return !e.IsActive(); });
    _brickDestroys = Pool<BrickDestroyEffect>(MakeFromTemplate<BrickDestroyEffect>(brickDestroyPrefab, poolsParent),
                                              [](const BrickDestroyEffect& e) { return !e.IsActive(); });
    _dies = Pool<DieEffect>(MakeFromTemplate<DieEffect>(diePrefab, poolsParent),
                            [](const DieEffect& e) { return !e.IsActive(); });
    _bonuses = Pool<Bonus>(MakeFromTemplate<Bonus>(bonusPrefab, poolsParent, [self](Bonus& b) {
                               if (self) b.Initialize(*self);
                           }),
                           [](const Bonus& b) { return !b.IsActive(); });
    // The ice layers are built once, at the origin; each block places them for its cell.
    const bool useDouble = this->useDouble;
    _ices = Pool<Ice>(MakeFromTemplate<Ice>(icePrefab, poolsParent, [self, useDouble](Ice& ice) {
                          if (!self) return;
                          ice.Initialize(*self);
                          ice.Prepare({0, 0, 0}, useDouble);
                          // Switched off after preparation so that the pool's test sees the ice as
                          // free.
                          ice.gameObject().SetActive(false);
                      }),
                      [](const Ice& i) { return !i.IsActive(); });
    _bombs.Fill(bombCount * n);
    _bonuses.Fill(bonusCount * n);
    _ices.Fill(iceCount * n);
    _bombExplosions.Fill(bombExplosionCount * n);
    _brickDestroys.Fill(brickDestroyCount * n);
    _dies.Fill(dieCount * n);
}

// ---- Ticks. ----

void Bombers::Update() {
    if (!_gamePaused && _gameStarted) {
        const float dt = engine::Time::deltaTime();
        if (_gridIsDirty) {
            // Cleared before the refresh, so a listener of OnGridChanged that calls GridDirty gets
            // another refresh next frame instead of losing it.
            _gridIsDirty = false;
            RefreshGrid();
            OnGridChanged.Invoke();
        }
        // However many bombs go off between two ticks, they share one sound and one vibration.
        if (_boom) {
            _boom = false;
            ++_boomFrames;
            General::Common::VibrationManager::Play(General::Common::VibrationType::Explosion);
            General::Common::SoundOneShot::Play(General::Common::SoundType::TankShot, boomVolume, 0);
        }
        // Runs after the refresh so that it sees the current _noBricks and walkable values.
        BonusControl(dt);
    }
    ArenaLevel::Update();
}

void Bombers::LateUpdate() {
    if (_gamePaused || !_gameStarted || !_withAIs) return;
    const float dt = engine::Time::deltaTime();
    for (auto& seat : _players)
        if (BomberAI* bot = seat.Bot(); bot && bot->isActive) bot->OnLateUpdate(dt);
}

void Bombers::StopBots() {
    for (auto& seat : _players)
        if (BomberAI* bot = seat.Bot(); bot && bot->isActive) bot->Stop();
}

void Bombers::StopAtEnd() {
    // Stop can reach the same bot twice, here and again from OnDestroy.
    StopBots();
    Dispose();
}

void Bombers::OnDestroy() {
    // The bots' jobs read the copies: they complete before the copies go, as at the end.
    StopBots();
    Dispose();
    ArenaLevel::OnDestroy();
}

// ---- Outs. ----

void Bombers::Dead(Players player, Players killer) {
    // After the end the base class is bypassed, so the result stays as it was and only the pawn is
    // dealt with.
    if (State() == Arena::MatchState::Ended) {
        LateOut(player, killer);
        return;
    }
    ArenaLevel::Dead(player, killer);
}

void Bombers::OnSeatOut(BomberPlayer& seat, std::optional<Players> killer) {
    // With no killer given, the seat's own colour is passed as the killer.
    if (Bomber* pawn = seat.Pawn()) PawnOut(*pawn, killer.value_or(seat.player));
    if (BomberAI* bot = seat.Bot(); bot && bot->isActive) bot->Dead();
}

void Bombers::PawnOut(Bomber& pawn, Players killer) {
    if (DieEffect* die = GetDie()) {
        // The position is read before Die runs, so the effect appears where the pawn stood
        // whatever Die does to it. If the pool gives no effect, the pawn still dies.
        const auto p = pawn.Body()->position();
        die->Show(p.x, p.y);
    }
    pawn.Die(killer);
}

// A fuse that ends after the match ended books nothing, but the pawn it reaches still goes out
// where everyone can see it.
void Bombers::LateOut(Players player, Players killer) {
    BomberPlayer* seat = FindSeat(player);
    Bomber* pawn = seat ? seat->Pawn() : nullptr;
    // This path skips the base class, so the pawn's own Dead() keeps a second late blast from
    // showing its death again.
    if (pawn && !pawn->Dead()) PawnOut(*pawn, killer);
}

// ---- Pickups. ----

BonusType Bombers::GetBonusType() const {
    if (bonusWeights.empty()) return BonusType::Power;
    float total = 0;
    for (const auto& row : bonusWeights) total += row.weight;
    // Walks the table, taking each weight off the draw until it reaches zero, so a row's chance is
    // its share of the total and the weights need not add up to 1. With weights 1 and 3, a draw of
    // 2.5 leaves 1.5 after the first row and -1.5 after the second, which is chosen.
    float r = engine::Random::Range(0.f, total);
    for (const auto& row : bonusWeights) {
        r -= row.weight;
        if (r <= 0) return row.type;
    }
    // Reached only if the draw is still above zero after the last row, for example through float
    // rounding.
    return bonusWeights.front().type;
}

Bonus* Bombers::GetBonus() { return _bonuses.Get(); }
Ice* Bombers::GetIce() { return _ices.Get(); }

void Bombers::ShowBonus(engine::Vec3 position, BonusType type) {
    // When the pool has nothing to give, the pickup is dropped without notice.
    if (Bonus* bonus = GetBonus()) bonus->Spawn(position, type);
}

void Bombers::SpawnBonus(engine::Vec3 position) {
    const BonusType type = GetBonusType();
    if (type == BonusType::None) return;
    ShowBonus(position, type);
}

void Bombers::BonusControl(float dt) {
    if (!_noBricks) return;
    // The countdown runs only while no brick stands. It starts at 0, so the first spawn attempt
    // comes on the first tick after the bricks are gone.
    _nextBonusSpawn -= dt;
    if (_nextBonusSpawn > 0) return;
    // Drawn before the search, so a tick that finds no suitable cell waits a whole new delay
    // rather than searching again every frame.
    _nextBonusSpawn = engine::Random::Range(bonusSpawnDelay.x, bonusSpawnDelay.y);
    std::vector<Cell> candidates;
    for (int x = 0; x < levelWidth; ++x)
        for (int y = 0; y < levelHeight; ++y) {
            const GridItem& item = _grid.Get(x, y);
            if (!item.walkable) continue;
            bool far = true;
            // The cell must be strictly farther than bonusMinDistance from each pawn: at 3, a
            // centre exactly 3 away is refused. The seat's dead flag is not consulted, so a pawn
            // that is out still counts while Pawn() returns it.
            for (const auto& seat : _players)
                if (const Bomber* pawn = seat.Pawn())
                    far = far && engine::Vec2::Distance(item.position, pawn->Body()->position().xy()) > bonusMinDistance;
            if (far) candidates.push_back({x, y});
        }
    if (candidates.empty()) return;
    const Cell chosen = candidates[std::size_t(engine::Random::Range(0, int(candidates.size())))];
    SpawnBonus({CalculateNearestGridPosition(chosen), 0});
}

// ---- Map building. ----

void Bombers::GenerateMap() {
    GenerateBlocks();
    GenerateBricks();
}

void Bombers::GenerateBlocks() {
    GenerateRing(blockPrefab);
    // Must come before the pillars: PlaceWall marks its cell as not walkable, and a later reset
    // would undo that.
    ResetGridItems();
    const engine::Vec3 offset = Origin();
    for (int x = 0; x < levelWidth; ++x)
        for (int y = 0; y < levelHeight; ++y)
            if (IsPillar({x, y})) PlaceWall(CreateBlock(x, y, offset), {x, y});
}

void Bombers::GenerateRing(const Prefab& prefab) {
    const engine::Vec3 offset = Origin();
    // The top and bottom rows include the corners, so the side columns below leave them out and no
    // block is built twice. A 13 x 11 grid gets 2 * 15 + 2 * 11 = 52 blocks. They stand outside
    // the grid and are not booked in _destroys.
    for (int i = -1; i <= levelWidth; ++i) {
        CreateBlockFrom(prefab, i, -1, offset);
        CreateBlockFrom(prefab, i, levelHeight, offset);
    }
    for (int i = 0; i < levelHeight; ++i) {
        CreateBlockFrom(prefab, -1, i, offset);
        CreateBlockFrom(prefab, levelWidth, i, offset);
    }
}

void Bombers::ResetGridItems() {
    const auto frame = engine::Time::frameCount();
    for (int x = 0; x < levelWidth; ++x)
        for (int y = 0; y < levelHeight; ++y) *_grid.At({x, y}) = GridItem{CalculateNearestGridPosition(x, y), true, false, false, frame};
}

void Bombers::PlaceWall(Block* block, Cell cell) {
    // A template that yields no block leaves the cell free, so the maps do not claim a wall that
    // is not there.
    if (!block || !Inside(cell)) return;
    SetOccupant(cell, block, block);
    GridItem& item = *_grid.At(cell);
    item.walkable = false;
    item.frameUpdated = engine::Time::frameCount();
}

void Bombers::GenerateBricks() {
    // On the default 13 x 11 grid this leaves 143 - 30 pillars - 12 start cells = 101 cells for
    // bricks.
    GenerateBricksExcept([this](Cell c) { return IsPlayerStartOrAdjacent(c.x, c.y) || IsPillar(c); });
}

void Bombers::GenerateBricksExcept(const std::function<bool(Cell)>& skip) {
    const engine::Vec3 offset = Origin();
    for (int x = 0; x < levelWidth; ++x)
        for (int y = 0; y < levelHeight; ++y) {
            if (skip({x, y})) continue;
            // randomPercent is the share left empty: 0.3 keeps about 30% of the cells free. The
            // draw happens only with useRandom and only for cells that were not skipped.
            if (useRandom && engine::Random::Value() <= randomPercent) continue;
            if (Brick* brick = CreateBrick(x, y, offset)) {
                SetOccupant({x, y}, brick, brick);
                _grid.At({x, y})->walkable = false;
            }
        }
}

// Builds an object from a template and finds its T, first on the object itself and then among its
// children. An unset template is tested first because calling an empty std::function throws. Null
// means there was no template, no object or no such component.
template <class T>
static T* Build(const Bombers::Prefab& prefab, engine::Transform* parent) {
    engine::GameObject* go = prefab ? prefab(parent) : nullptr;
    if (!go) return nullptr;
    T* item = go->GetComponent<T>();
    return item ? item : go->GetComponentInChildren<T>(true);
}

Block* Bombers::CreateBlock(int x, int y, engine::Vec3 offset) { return CreateBlockFrom(blockPrefab, x, y, offset); }

Block* Bombers::CreateBlockFrom(const Prefab& prefab, int x, int y, engine::Vec3 offset) {
    Block* block = Build<Block>(prefab, blocksParent.Get());
    if (!block) return nullptr;
    // The offset is the centre of cell (0, 0), so indices outside the grid work as well: with 13
    // columns of size 1, x = -1 lands at -6 - 1 = -7, in the ring.
    block->Prepare(offset + engine::Vec3{float(x), float(y), 0} * blockSize, useDouble);
    block->Initialize(*this);
    return block;
}

Brick* Bombers::CreateBrick(int x, int y, engine::Vec3 offset) {
    Brick* brick = Build<Brick>(brickPrefab, bricksParent.Get());
    if (!brick) return nullptr;
    brick->Prepare(offset + engine::Vec3{float(x), float(y), 0} * blockSize, useDouble);
    brick->Initialize(*this);
    return brick;
}

bool Bombers::IsPlayerStartOrAdjacent(int x, int y) const {
    const int w = levelWidth, h = levelHeight;
    // Each corner keeps an L of three free cells. After laying a bomb on (1, 0), a pawn can go
    // back through (0, 0) to (0, 1), which is off the bomb's cross.
    const Cell cells[12] = {{0, 0},         {1, 0},         {0, 1},         {w - 1, h - 1}, {w - 2, h - 1}, {w - 1, h - 2},
                            {0, h - 1},     {1, h - 1},     {0, h - 2},     {w - 1, 0},     {w - 2, 0},     {w - 1, 1}};
    for (const Cell c : cells)
        if (c == Cell{x, y}) return true;
    return false;
}

} // namespace Quorrel::Frolix::Games::Bomber
