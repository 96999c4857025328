/*
 * Generates the maps of the Bombers variants: walls first, then bricks on cells that the variant
 * does not rule out. Lava, Magnetic and Panic pass their hand-listed cells through CellLists,
 * which logs and drops unusable entries, and store the result back in the same member. The wall
 * step, the brick filter and the ListedCells overlay then read that member, so blocks have to be
 * generated before bricks. Labyrinth takes its extra walls from a random generator and remembers
 * their cells for the brick filter. Belts, magnets and planets are set up around these two steps.
 */
#include "games/arena/bombers/BombersVariants.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "games/arena/bombers/Block.h"
#include "games/arena/bombers/Labyrinth.h"

namespace Quorrel::Frolix::Games::Bomber {

namespace {

bool Listed(const std::vector<Cell>& cells, Cell c) { return std::find(cells.begin(), cells.end(), c) != cells.end(); }

std::string CellText(Cell c) { return "[" + std::to_string(c.x) + ", " + std::to_string(c.y) + "]"; }

void PlanetsBehind(const engine::Ref<Framework::OrthoGameBounds>& gameCamera, const engine::Ref<Planets>& planets) {
    if (!gameCamera) return;
    // Brings the camera up to date first, because the planets are initialized from it on the next
    // line.
    gameCamera->ForceUpdate();
    if (const engine::Camera* camera = gameCamera->GetCamera(); camera && planets) planets->Initialize(*camera);
}

} // namespace

// ---- Listed cells. ----

std::vector<Cell> CellLists::Check(const char* list, const std::vector<Cell>& cells, bool solid) {
    // Keeps the input order and reports only the first fault of a cell. A list that is not solid
    // is checked against the grid bounds alone, so its cells may repeat or lie on a start cell.
    std::vector<Cell> kept;
    for (const Cell c : cells) {
        const char* fault = nullptr;
        if (!_level.Inside(c)) fault = "lies outside the grid";
        else if (solid && _level.IsPlayerStartOrAdjacent(c.x, c.y)) fault = "is a start cell";
        else if (solid && _pillars && Bombers::IsPillar(c)) fault = "is a pillar";
        else if (solid && Listed(_taken, c)) fault = "is listed twice";
        if (fault) {
            engine::Log::Error(_variant + ": " + list + " cell " + CellText(c) + " " + fault + "; skipped");
            continue;
        }
        // Only accepted solid cells are remembered, and they stay remembered across calls on the
        // same object. With {3, 2} listed twice the first is kept and the second skipped, even
        // when the second comes from another list.
        if (solid) _taken.push_back(c);
        kept.push_back(c);
    }
    return kept;
}

void ListedCells::Show(const Bombers& level) {
    // The overlay is built once, from the lists as they stand at the first call; lists assigned
    // later are not drawn.
    if (_shown) return;
    _shown = true;
    const float s = level.BlockSize();
    for (const auto& list : lists)
        for (const Cell c : list.cells) {
            auto* go = engine::GameObject::Create("Listed " + CellText(c), &transform());
            go->transform().SetPosition({level.CalculateNearestGridPosition(c), 0});
            go->transform().SetLocalScale({s, s, 1});
            auto* r = go->AddComponent<engine::SpriteRenderer>();
            r->SetSpriteName("game/bombers_cell");
            r->color = list.color;
            r->sortingLayerName = "Flight";
            r->sortingOrder = 1000;
        }
}

// ---- Conveyor. ----

void BombersConveyor::GenerateMap() {
    for (auto& belt : belts)
        if (belt) belt->Init(*this);
    GenerateBlocks();
    GenerateBricks();
}

// ---- Labyrinth. ----

void BombersLabyrinth::GenerateBlocks() {
    GenerateRing(blockPrefab);
    ResetGridItems();
    const engine::Vec3 offset = Origin();
    for (int x = 0; x < levelWidth; ++x)
        for (int y = 0; y < levelHeight; ++y)
            if (IsPillar({x, y})) PlaceWall(CreateLabyrinthBlock(x, y, offset), {x, y});
    // The pillars must already stand here, since the generator asks OccupantAt which cells are
    // taken.
    GenerateAdditionalBlocks();
}

void BombersLabyrinth::GenerateAdditionalBlocks() {
    const engine::Vec3 offset = Origin();
    // The generator places each wall through the last callback; the cells it returns are kept so
    // that GenerateBricks can leave them out.
    _additionalBlocks = Labyrinth::Generate(
        levelWidth, levelHeight, randomBlocks, chainLimit, [this](Cell c) { return OccupantAt(c) != nullptr; },
        [] { return engine::Random::Value(); },
        [this, offset](Cell c) { PlaceWall(CreateLabyrinthBlock(c.x, c.y, offset), c); });
}

void BombersLabyrinth::GenerateBricks() {
    GenerateBricksExcept([this](Cell c) {
        return IsPlayerStartOrAdjacent(c.x, c.y) || IsPillar(c) || Listed(_additionalBlocks, c);
    });
}

// ---- Lava. ----

void BombersLava::GenerateBlocks() {
    // This map has no pillars, hence the false: a listed wall may use a cell that would hold a
    // pillar elsewhere.
    blockPositions = CellLists(*this, "BombersLava", false).Check("blockPositions", blockPositions, true);
    GenerateRing(blockPrefab);
    ResetGridItems();
    const engine::Vec3 offset = Origin();
    for (const Cell c : blockPositions) PlaceWall(CreateBlock(c.x, c.y, offset), c);
    if (listedCells) listedCells->lists = {{blockPositions, ListedCells::Walls}};
}

void BombersLava::GenerateBricks() {
    GenerateBricksExcept([this](Cell c) { return IsPlayerStartOrAdjacent(c.x, c.y) || Listed(blockPositions, c); });
}

// ---- Magnetic. ----

void BombersMagnetic::GenerateMap() {
    GenerateBlocks();
    GenerateBricks();
    // Magnets come after the bricks; their cells are still free because GenerateBricks leaves out
    // magnetPositions.
    for (const Cell c : magnetPositions) CreateMagnet(c);
    PlanetsBehind(gameCamera, planets);
}

Magnet* BombersMagnetic::CreateMagnet(Cell cell) {
    engine::GameObject* go = magnetPrefab ? magnetPrefab(magnetsParent.Get()) : nullptr;
    Magnet* magnet = go ? go->GetComponentInChildren<Magnet>(true) : nullptr;
    if (!magnet || !Inside(cell)) return nullptr;
    // The cell is scaled by the block size from the grid's origin: with blocks of 1, cell {6, 2}
    // lies 6 right of and 2 above it.
    magnet->Prepare(Origin() + engine::Vec3{float(cell.x), float(cell.y), 0} * blockSize);
    magnet->Initialize(*this);
    SetOccupant(cell, magnet, magnet);
    // The Inside test above guarantees that the grid has this cell.
    _grid.At(cell)->walkable = false;
    _magnets.emplace_back(magnet);
    return magnet;
}

void BombersMagnetic::GenerateBlocks() {
    // One checker serves both lists, so a cell named in both goes to the magnet, which is checked
    // first, and the wall is dropped. Pillar cells are refused too, as this map builds its pillars
    // below.
    CellLists lists(*this, "BombersMagnetic", true);
    magnetPositions = lists.Check("magnetPositions", magnetPositions, true);
    additionalBlockPositions = lists.Check("additionalBlockPositions", additionalBlockPositions, true);
    GenerateRing(darkBlockPrefab);
    ResetGridItems();
    const engine::Vec3 offset = Origin();
    for (int x = 0; x < levelWidth; ++x)
        for (int y = 0; y < levelHeight; ++y)
            if (IsPillar({x, y})) PlaceWall(CreateBlock(x, y, offset), {x, y});
    for (const Cell c : additionalBlockPositions) PlaceWall(CreateBlock(c.x, c.y, offset), c);
    if (listedCells)
        listedCells->lists = {{additionalBlockPositions, ListedCells::Walls}, {magnetPositions, ListedCells::Others}};
}

void BombersMagnetic::GenerateBricks() {
    GenerateBricksExcept([this](Cell c) {
        return IsPlayerStartOrAdjacent(c.x, c.y) || IsPillar(c) || Listed(magnetPositions, c) ||
               Listed(additionalBlockPositions, c);
    });
}

// ---- Panic. ----

void BombersPanic::GenerateMap() {
    Bombers::GenerateMap();
    // Here the belts are initialized after the map is generated, whereas BombersConveyor does it
    // before.
    for (auto& belt : belts)
        if (belt) belt->Init(*this);
    PlanetsBehind(gameCamera, planets);
}

void BombersPanic::GenerateBlocks() {
    CellLists lists(*this, "BombersPanic", false);
    // These cells only keep bricks away and get no wall, so they are checked as not solid and
    // never block an entry of additionalBlockPositions.
    skipPositions = lists.Check("skipPositions", skipPositions, false);
    additionalBlockPositions = lists.Check("additionalBlockPositions", additionalBlockPositions, true);
    GenerateRing(darkBlockPrefab);
    ResetGridItems();
    const engine::Vec3 offset = Origin();
    for (const Cell c : additionalBlockPositions) PlaceWall(CreateBlock(c.x, c.y, offset), c);
    if (listedCells)
        listedCells->lists = {{additionalBlockPositions, ListedCells::Walls}, {skipPositions, ListedCells::Others}};
}

void BombersPanic::GenerateBricks() {
    GenerateBricksExcept([this](Cell c) {
        return IsPlayerStartOrAdjacent(c.x, c.y) || Listed(skipPositions, c) || Listed(additionalBlockPositions, c);
    });
}

} // namespace Quorrel::Frolix::Games::Bomber
