#pragma once
// The collider of a tile map layer: one polygon collider per cell with a tile whose collider
// type is not None, on the layer's own object (so contacts and queries report the layer's tag
// and layer). Grid cells collide as the whole cell; Sprite cells as the tile's physics shape or,
// without one, the opaque parts of their sprite (a brick with two quarters left collides as
// those two quarters). A changed cell rebuilds only its own collider.
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"

namespace engine {

class Collider2D;
class PolygonCollider2D;
class Sprite;
class Tilemap;

class TilemapCollider2D : public Behaviour {
public:
    bool isTrigger = false;

    // The collider of a cell, or null.
    Collider2D* ColliderAt(Vec3i cell) const;
    // The cell a collider of this layer stands for.
    std::optional<Vec3i> CellOf(const Collider2D* collider) const;
    int colliderCount() const { return int(_cells.size()); }
    // Cell colliders (re)built since the layer was enabled.
    int cellsRebuilt() const { return _rebuilt; }

    // Over every cell collider.
    Vec2 ClosestPoint(Vec2 point) const;
    bool OverlapPoint(Vec2 point) const;
    bool IsTouching(const Collider2D& other) const;
    Rect bounds() const;

    // Outline of a sprite's opaque parts in cell units (0..1, y up), sampled on a 4 x 4 grid and
    // merged into rectangles; cached per sprite.
    static const std::vector<std::vector<Vec2>>& SpriteShape(const Sprite& sprite);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Tilemap* Map() const;
    void RebuildCell(Vec3i cell);
    void RebuildAll();
    std::map<std::pair<int, int>, PolygonCollider2D*> _cells;
    std::vector<PolygonCollider2D*> _free;
    Subscription _sub = 0;
    Tilemap* _subscribed = nullptr;
    int _rebuilt = 0;
};

} // namespace engine
