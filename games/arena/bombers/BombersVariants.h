#pragma once
// The five map variants of Bombers. Rules, seats, pools and pickups are the level's own; each
// variant replaces only the map steps and brings its scene pieces: belts that carry (Conveyor),
// random wall chains between the pillars (Labyrinth), walls only at listed cells (Lava), magnets
// that pull bombs (Magnetic) and belts that floor buttons reverse (Panic).
#include <string>
#include <vector>

#include "core/camera/OrthoGameBounds.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "games/arena/bombers/Belt.h"
#include "games/arena/bombers/Bombers.h"
#include "games/arena/bombers/Magnet.h"
#include "games/arena/bombers/Planets.h"

namespace Quorrel::Frolix::Games::Bomber {

// The listed cells of a map drawn as translucent one-cell squares, for laying out a scene; off in
// play until Show.
class ListedCells : public engine::Behaviour {
public:
    struct List {
        std::vector<Cell> cells;
        engine::Color color;
    };
    std::vector<List> lists;  // written by the map building

    static constexpr engine::Color Walls{1, 0, 0, 0.5f};
    static constexpr engine::Color Others{0, 0, 1, 0.5f};

    // Draws one square per listed cell; a second call draws nothing more.
    void Show(const Bombers& level);
    bool Shown() const { return _shown; }

private:
    bool _shown = false;
};

// Checks a variant's listed cells at build: each must lie inside the grid; a wall or magnet cell
// (`solid`) must also keep clear of the start corners, of the pillars where the variant has them,
// and of every cell already taken by a solid list. A bad cell is logged and skipped.
class CellLists {
public:
    CellLists(const Bombers& level, std::string variant, bool pillars)
        : _level(level), _variant(std::move(variant)), _pillars(pillars) {}
    std::vector<Cell> Check(const char* list, const std::vector<Cell>& cells, bool solid);

private:
    const Bombers& _level;
    std::string _variant;
    bool _pillars;
    std::vector<Cell> _taken;
};

class BombersConveyor : public Bombers {
public:
    std::vector<engine::Ref<Belt>> belts;

    void GenerateMap() override;
};

class BombersLabyrinth : public Bombers {
public:
    Prefab labyrinthBlockPrefab;
    float randomBlocks = 0.5f;
    int chainLimit = 9;

    const std::vector<Cell>& AdditionalBlocks() const { return _additionalBlocks; }
    Block* CreateLabyrinthBlock(int x, int y, engine::Vec3 offset) { return CreateBlockFrom(labyrinthBlockPrefab, x, y, offset); }

    void GenerateBlocks() override;
    void GenerateBricks() override;

private:
    void GenerateAdditionalBlocks();
    std::vector<Cell> _additionalBlocks;
};

class BombersLava : public Bombers {
public:
    std::vector<Cell> blockPositions;
    engine::Ref<ListedCells> listedCells;

    void GenerateBlocks() override;
    void GenerateBricks() override;
};

class BombersMagnetic : public Bombers {
public:
    Prefab darkBlockPrefab;
    Prefab magnetPrefab;
    engine::Ref<engine::Transform> magnetsParent;
    std::vector<Cell> magnetPositions;
    std::vector<Cell> additionalBlockPositions;
    engine::Ref<Framework::OrthoGameBounds> gameCamera;
    engine::Ref<Planets> planets;
    engine::Ref<ListedCells> listedCells;

    Block* CreateDarkBlock(int x, int y, engine::Vec3 offset) { return CreateBlockFrom(darkBlockPrefab, x, y, offset); }
    const std::vector<engine::Ref<Magnet>>& Magnets() const { return _magnets; }
    // A magnet from the template on a cell, booked there and looking.
    Magnet* CreateMagnet(Cell cell);

    void GenerateMap() override;
    void GenerateBlocks() override;
    void GenerateBricks() override;

private:
    std::vector<engine::Ref<Magnet>> _magnets;
};

class BombersPanic : public Bombers {
public:
    Prefab darkBlockPrefab;
    std::vector<Cell> skipPositions;
    std::vector<Cell> additionalBlockPositions;
    std::vector<engine::Ref<BeltPanic>> belts;
    engine::Ref<Framework::OrthoGameBounds> gameCamera;
    engine::Ref<Planets> planets;
    engine::Ref<ListedCells> listedCells;

    Block* CreateDarkBlock(int x, int y, engine::Vec3 offset) { return CreateBlockFrom(darkBlockPrefab, x, y, offset); }

    void GenerateMap() override;
    void GenerateBlocks() override;
    void GenerateBricks() override;
};

} // namespace Quorrel::Frolix::Games::Bomber
