#pragma once
// One layer of a tile map: cells holding tiles, on its own object (tag, layer) under a Grid.
// Setting, removing or refreshing a cell asks its tile for the cell's data again and raises
// onCellChanged for that cell only, which the layer's renderer, collider and navigation source
// follow. Animated cells advance on game time: frame = floor(frameRate * (startTime + speed * t)),
// t being the game time since the cell was set or refreshed.
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/tilemap/TileBase.h"

namespace engine {

class Grid;

struct BoundsInt {
    Vec3i min{};
    Vec3i size{};
    int xMin() const { return min.x; }
    int yMin() const { return min.y; }
    int xMax() const { return min.x + size.x; }  // exclusive
    int yMax() const { return min.y + size.y; }
    bool Contains(Vec3i c) const { return c.x >= xMin() && c.x < xMax() && c.y >= yMin() && c.y < yMax(); }
    bool operator==(const BoundsInt&) const = default;
};

class Tilemap : public Behaviour {
public:
    struct Cell {
        std::shared_ptr<TileBase> tile;
        TileData data;
        bool animated = false;
        TileAnimationData animation;
        double animationStart = 0;  // game time of the last set or refresh
        Ref<GameObject> instance;
    };

    float animationFrameRate = 1;
    Color color = Color::White();

    // The Grid on this object or a parent; null logs nothing (a lone layer uses unit cells).
    Grid* layoutGrid() const;
    Vec2 cellSize() const;
    Vec3i WorldToCell(Vec2 world) const;
    Vec2 CellToWorld(Vec3i cell) const;  // lower-left corner
    Vec2 GetCellCenterWorld(Vec3i cell) const;
    // In this object's local space.
    Vec2 CellToLocal(Vec3i cell) const;

    void SetTile(Vec3i cell, std::shared_ptr<TileBase> tile);
    void RemoveTile(Vec3i cell) { SetTile(cell, nullptr); }
    std::shared_ptr<TileBase> GetTile(Vec3i cell) const;
    template <class T> T* GetTile(Vec3i cell) const { return dynamic_cast<T*>(GetTile(cell).get()); }
    bool HasTile(Vec3i cell) const { return _cells.count(Key(cell)) != 0; }
    // Asks the cell's tile for its data again (the cell's object stays).
    void RefreshTile(Vec3i cell);
    void RefreshAllTiles();
    void ClearAllTiles();

    int tileCount() const { return int(_cells.size()); }
    // The smallest box holding every cell with a tile (empty when none).
    BoundsInt cellBounds() const;
    const Cell* GetCell(Vec3i cell) const;
    // The sprite shown now: the current animation frame of an animated cell.
    Sprite GetSprite(Vec3i cell) const;
    int GetAnimationFrame(Vec3i cell) const;  // -1 when not animated
    Color GetColor(Vec3i cell) const;
    TileColliderType GetColliderType(Vec3i cell) const;
    GameObject* GetInstantiatedObject(Vec3i cell) const;
    // Cells in order (by x, then y).
    void ForEachCell(const std::function<void(Vec3i, const Cell&)>& fn) const;

    Event<Vec3i> onCellChanged;

    static Vec3i CellOfKey(std::pair<int, int> k) { return {k.first, k.second, 0}; }
    static std::pair<int, int> Key(Vec3i c) { return {c.x, c.y}; }

protected:
    void OnDestroy() override;

private:
    std::map<std::pair<int, int>, Cell> _cells;
};

} // namespace engine
