#pragma once
// What a navigation surface is built from: shapes with an area, in world space once collected.
#include <cstdint>
#include <vector>

#include "engine/base/Affine2D.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/navigation/NavAreas.h"

namespace engine {

// One source shape. Points and centre are local to `toWorld`. An area of NavAreas::NotWalkable
// carves the shape out of the mesh; any other area paints it walkable with that area.
struct NavShape {
    enum class Kind { Polygon, Circle, Box, Polyline };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points;  // Polygon: closed outline (any winding); Polyline: open chain
    Vec2 center{};             // Circle and Box
    float radius = 0.5f;       // Circle; Polyline: half thickness (0: half a cell)
    Vec2 size{1, 1};           // Box
    Affine2D toWorld{};
    int area = NavAreas::Walkable;

    static NavShape Polygon(std::vector<Vec2> outline, int area, Affine2D toWorld = {}) {
        NavShape s;
        s.kind = Kind::Polygon;
        s.points = std::move(outline);
        s.area = area;
        s.toWorld = toWorld;
        return s;
    }
    static NavShape Circle(Vec2 center, float radius, int area, Affine2D toWorld = {}) {
        NavShape s;
        s.kind = Kind::Circle;
        s.center = center;
        s.radius = radius;
        s.area = area;
        s.toWorld = toWorld;
        return s;
    }
    static NavShape Box(Rect r, int area, Affine2D toWorld = {}) {
        NavShape s;
        s.kind = Kind::Box;
        s.center = r.center();
        s.size = {r.width, r.height};
        s.area = area;
        s.toWorld = toWorld;
        return s;
    }
};

// A collected shape with a stable identity, so an update can tell which tiles it touches.
struct NavSourceShape {
    std::uint64_t owner = 0;  // instance id of the object or component that gave it
    std::int64_t part = 0;    // which of its shapes (a tile-map cell, a collider path)
    NavShape shape;
};

// Base of components that give shapes to surfaces that collect objects (tile-map layers).
class NavSourceComponent : public Behaviour {
public:
    virtual void CollectNavShapes(std::vector<NavSourceShape>& out) const = 0;
};

// Changes how the surface sees the colliders and sources of this object and its children:
// left out, or painted with another area (NotWalkable carves). A collider on a moving body
// counts only when a modifier names it.
class NavModifier : public Behaviour {
public:
    bool ignoreFromBuild = false;
    bool overrideArea = false;
    int area = NavAreas::Walkable;

    void SetArea(int a) {
        overrideArea = true;
        area = a;
    }
};

} // namespace engine
