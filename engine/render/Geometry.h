#pragma once
// 2D affine transforms and polygon helpers shared by the canvas, meshes and the sprite atlas.
#include <span>
#include <vector>

#include "engine/base/Affine2D.h"
#include "engine/base/Types.h"

namespace engine {

// Nine-slice borders in picture pixels.
struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    constexpr bool operator==(const Border&) const = default;
};


// Ear-clipping triangulation of a simple polygon (either winding, concave allowed).
// Returns indices into `polygon`, three per triangle; empty for fewer than three points.
// Repeated and collinear points are tolerated; a self-crossing outline still yields
// triangles (a fan over what is left) rather than looping.
std::vector<int> Triangulate(std::span<const Vec2> polygon);

// Twice the signed area: positive when the points turn counter-clockwise (y up).
float SignedArea2(std::span<const Vec2> polygon);
bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c);
bool PointInPolygon(Vec2 p, std::span<const Vec2> polygon);

// Outline generators (points in order, not closed); `segments` <= 0 picks a count from the size.
std::vector<Vec2> EllipsePoints(Vec2 center, Vec2 radii, float rotationDeg = 0, int segments = 0);
std::vector<Vec2> ArcPoints(Vec2 center, float radius, float fromDeg, float toDeg, int segments = 0);
std::vector<Vec2> RoundedRectPoints(Rect r, float radius, int segmentsPerCorner = 0);
std::vector<Vec2> StarPoints(Vec2 center, float outer, float inner, int points, float rotationDeg = 0);
std::vector<Vec2> RotatedRectPoints(Rect r, float rotationDeg, Vec2 pivot = {0.5f, 0.5f});
int SegmentsForRadius(float radiusPixels);

} // namespace engine
