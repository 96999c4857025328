#pragma once
// Gives a tile map layer's cells to navigation surfaces that collect objects: each cell with a
// tile as a box of `area` (NotWalkable carves, as walls do; "Jump" for water). Only cells whose
// tile changed touch the surface's tiles on the next update.
#include "engine/navigation/NavShape.h"

namespace engine {

class NavSurface;

class TilemapNavSource : public NavSourceComponent {
public:
    int area = NavAreas::NotWalkable;
    // Cells whose collider type is None are left out when set (decorations).
    bool skipNonColliding = false;

    void CollectNavShapes(std::vector<NavSourceShape>& out) const override;
};

} // namespace engine
