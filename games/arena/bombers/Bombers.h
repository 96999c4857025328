#pragma once
// The bomb-laying arena: up to four seats walk their pawns over a grid fenced by walls, with
// pillars on a regular pattern and bricks in between; a tap lays a bomb that blasts a cross of
// cells, breaks bricks, sets off other bombs and puts every pawn in its path out. The last pawn
// standing wins; seats rank by how long they lasted, then by kills.
//
// The level owns the grid: the occupant of each cell, the walkable and danger maps refreshed
// after every change (with flat copies for the bots' parallel jobs), the pools and the pickup
// spawner. The map variants derive from it and replace only the map building.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Pool.h"
#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/core/Transform.h"
#include "games/arena/ArenaLevel.h"
#include "games/arena/bombers/Bomb.h"
#include "games/arena/bombers/BomberAI.h"
#include "games/arena/bombers/Bomber.h"
#include "games/arena/bombers/BombersGrid.h"
#include "games/arena/bombers/BombersTuning.h"
#include "games/arena/bombers/Bonus.h"
#include "games/arena/bombers/Ice.h"

namespace Quorrel::Frolix::Games::Bomber {

using General::Enums::Players;
class Block;
class Brick;

// A seat: Score is the time it lasted, SubScore its kills.
struct BomberPlayer : Arena::ArenaSeat<Bomber, BomberAI> {
    using ArenaSeat::ArenaSeat;
    int kills = 0;
    double Score() const override { return time; }
    std::optional<double> SubScore() const override { return kills; }
};

class Bombers : public Arena::ArenaLevel<BomberPlayer> {
public:
    // Builds one object of a pool or of the map under a parent.
    using Prefab = std::function<engine::GameObject*(engine::Transform*)>;

    // The four step directions, in this order: left, up, right, down.
    static constexpr Cell Directions[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};

    // Designer-set.
    std::vector<BonusWeight> bonusWeights;
    engine::Ref<engine::Transform> poolsParent;
    Prefab bombPrefab, bombExplosionPrefab, brickDestroyPrefab, diePrefab;
    Prefab bonusPrefab, icePrefab;
    int bombCount = 3, bombExplosionCount = 3, brickDestroyCount = 4, dieCount = 1;  // copies per seat
    int bonusCount = 5, iceCount = 1;
    Prefab blockPrefab, brickPrefab;
    engine::Ref<engine::Transform> blocksParent, bricksParent;
    float blockSize = 1;
    int levelWidth = 13, levelHeight = 11;
    bool useDouble = false;
    bool useRandom = false;
    float randomPercent = 0.5f;  // with useRandom, a free cell gets a brick when a draw in [0, 1] is above it
    float boomVolume = 0.25f;
    engine::Vec2 bonusSpawnDelay{2, 10};  // seconds between pickups once the bricks are gone
    float bonusMinDistance = 3;           // world distance of a spawned pickup from every pawn

    // Raised after each grid refresh; bots and magnets listen.
    engine::Event<> OnGridChanged;

    // ---- The grid. ----
    int Width() const { return levelWidth; }
    int Height() const { return levelHeight; }
    float BlockSize() const { return blockSize; }
    // The cell nearest to a world position; not clamped (a position outside gives a cell outside).
    Cell CalculateNearestGrid(engine::Vec2 position) const;
    engine::Vec2 CalculateNearestGridPosition(Cell cell) const;
    engine::Vec2 CalculateNearestGridPosition(int x, int y) const { return CalculateNearestGridPosition(Cell{x, y}); }
    engine::Vec2 CalculateNearestGridPosition(engine::Vec2 position) const {
        return CalculateNearestGridPosition(CalculateNearestGrid(position));
    }
    bool Inside(Cell cell) const { return cell.x >= 0 && cell.y >= 0 && cell.x < levelWidth && cell.y < levelHeight; }
    // The occupant of a cell, or null; a cell outside the grid reads as a wall.
    IDestroy* OccupantAt(Cell cell) const;
    // Records (or clears, with null) the occupant of a cell; a cell outside is never written.
    void SetOccupant(Cell cell, engine::Behaviour* owner, IDestroy* occupant);
    void ClearOccupant(Cell cell) { SetOccupant(cell, nullptr, nullptr); }
    // Clears the cell only when `occupant` holds it.
    void ClearOccupantIf(Cell cell, const IDestroy* occupant);
    const GridItem& GridAt(Cell cell) const { return _grid.Get(cell); }
    GridItem* MutableGridAt(Cell cell) { return _grid.At(cell); }
    const DestroyItem& DestroyGridAt(Cell cell) const { return _destroyGrid.Get(cell); }
    // `walkable` of the position's cell at the last refresh.
    bool GridIsEmpty(engine::Vec2 position) const { return _grid.Get(CalculateNearestGrid(position)).walkable; }
    // The seats in play whose pawn is in the cell (optionally without one colour).
    std::vector<BomberPlayer*> Item(Cell cell, std::optional<Players> ignorePlayer = std::nullopt);
    bool NoPlayer(Cell cell, std::optional<Players> ignorePlayer = std::nullopt) { return Item(cell, ignorePlayer).empty(); }
    // The maps are refreshed in the next frame tick; `boom` also plays the explosion sound there.
    void GridDirty(bool boom);
    bool NoBricks() const { return _noBricks; }
    const std::vector<GridItem>* NativeGrid() const { return _nativeGrid ? &*_nativeGrid : nullptr; }
    const std::vector<DestroyItem>* NativeDestroyGrid() const { return _nativeDestroyGrid ? &*_nativeDestroyGrid : nullptr; }
    bool WithAIs() const { return _withAIs; }
    // Frames that played the explosion sound and vibration.
    int BoomFrames() const { return _boomFrames; }

    // ---- Pools. ----
    Bomb* GetBomb() { return _bombs.Get(); }
    BombExplosionEffect* GetBombExplosion() { return _bombExplosions.Get(); }
    BrickDestroyEffect* GetBrickDestroy() { return _brickDestroys.Get(); }
    DieEffect* GetDie() { return _dies.Get(); }
    Bonus* GetBonus();
    Ice* GetIce();

    // ---- Pickups. ----
    // One weighted draw from bonusWeights.
    BonusType GetBonusType() const;
    // Draws a kind and shows a pickup of it there (None: nothing).
    void SpawnBonus(engine::Vec3 position);

    // A seat is out, caught by a blast of the `killer` seat's bomb.
    void Dead(Players player, Players killer);

    // ---- Map building (the variants replace the three virtual steps). ----
    virtual void GenerateMap();
    virtual void GenerateBlocks();
    virtual void GenerateBricks();
    Block* CreateBlock(int x, int y, engine::Vec3 offset);
    // CreateBlock with another template (the variants' own walls).
    Block* CreateBlockFrom(const Prefab& prefab, int x, int y, engine::Vec3 offset);
    Brick* CreateBrick(int x, int y, engine::Vec3 offset);
    // The four corner cells and their two neighbours along the edges.
    bool IsPlayerStartOrAdjacent(int x, int y) const;
    // The cells of the regular pillar pattern: odd x and odd y.
    static bool IsPillar(Cell cell) { return cell.x % 2 == 1 && cell.y % 2 == 1; }
    // Frees the bots' flat copies; a second call does nothing.
    virtual void Dispose();

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The refresh of the maps (and of the bots' copies), as the frame tick runs it.
    void RefreshGrid();

    static Bombers* Running();

protected:
    void BeforeSeats() override;
    void AfterSeats() override;
    bool SeatIsPlayable(int seat) override;
    void SetUpBot(BomberAI& bot, const Game::Player& seat) override;
    engine::Routine SetUpPawn(Bomber& pawn, const Game::Player& seat, const Arena::PlayerData& data) override;
    bool GuardsRepeatedOut() const override { return true; }
    void OnSeatOut(BomberPlayer& seat, std::optional<Players> killer) override;
    void CreditKill(BomberPlayer& killer, BomberPlayer&) override { ++killer.kills; }
    void StopAtEnd() override;
    // Shows a pooled pickup of the drawn kind.
    virtual void ShowBonus(engine::Vec3 position, BonusType type);
    // One spawner step of the frame tick.
    void BonusControl(float dt);
    // The grid refresh's pass; throws what an occupant throws.
    void PrepareMainGrids();
    void PrepareNativeGrids();
    // The centre of cell (0, 0), z 0: where the map pieces are offset from.
    engine::Vec3 Origin() const;
    // The pieces the map steps are made of: the ring of walls around the grid from a template,
    // every cell's map entry reset to free, a wall booked on its cell, and the bricks on every
    // cell `skip` leaves, with the random draw of `useRandom` per remaining cell in scan order.
    void GenerateRing(const Prefab& prefab);
    void ResetGridItems();
    void PlaceWall(Block* block, Cell cell);
    void GenerateBricksExcept(const std::function<bool(Cell)>& skip);

    General::Common::Pool<Bomb> _bombs;
    General::Common::Pool<BombExplosionEffect> _bombExplosions;
    General::Common::Pool<BrickDestroyEffect> _brickDestroys;
    General::Common::Pool<DieEffect> _dies;
    General::Common::Pool<Bonus> _bonuses;
    General::Common::Pool<Ice> _ices;

    CellArray<Occupant> _destroys;
    CellArray<GridItem> _grid;
    CellArray<DestroyItem> _destroyGrid;
    std::optional<std::vector<GridItem>> _nativeGrid;
    std::optional<std::vector<DestroyItem>> _nativeDestroyGrid;
    bool _gridIsDirty = false;
    bool _boom = false;
    bool _noBricks = false;
    float _nextBonusSpawn = 0;
    bool _withAIs = false;
    int _boomFrames = 0;

private:
    void BuildPoolsForSeats();
    void LateOut(Players player, Players killer);
    // The death effect and the pawn's own death.
    void PawnOut(Bomber& pawn, Players killer);
    void StopBots();
};

} // namespace Quorrel::Frolix::Games::Bomber
