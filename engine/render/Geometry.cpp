/*
 * Turns shapes into point lists and point lists into triangles, keeping no state between calls.
 * The round outline builders step through angles and return the points in order, taking a segment
 * count from SegmentsForRadius when given none. Triangulate accepts such an outline, uses
 * SignedArea2 to learn which way it turns and PointInTriangle to test candidate corners, and
 * answers with indices into the caller's points.
 */
#include "engine/render/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
}

// Sums the cross product of each point with the next, wrapping from last to first. A unit square
// listed counter-clockwise from the origin gives 0 + 1 + 1 + 0 = 2.
float SignedArea2(std::span<const Vec2> p) {
    float a = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) a += Vec2::Cross(p[i], p[(i + 1) % n]);
    return a;
}

// Fails only when p is strictly left of one edge and strictly right of another, so either winding
// works and points on an edge count as inside.
bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d1 = Vec2::Cross(b - a, p - a), d2 = Vec2::Cross(c - b, p - b), d3 = Vec2::Cross(a - c, p - c);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Casts a ray from p towards larger x and flips the answer at each edge crossed. The test on y
// skips horizontal edges, which also keeps the division below from having a zero divisor.
bool PointInPolygon(Vec2 p, std::span<const Vec2> poly) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            inside = !inside;
    }
    return inside;
}

std::vector<int> Triangulate(std::span<const Vec2> polygon) {
    std::vector<int> out;
    // Drop repeated neighbours (and a closing copy of the first point).
    std::vector<int> idx;
    // idx holds positions rather than copied points, so the triangles still index the caller's
    // span after repeats are dropped. The limit is a squared distance: neighbours closer than 1e-6
    // merge.
    for (int i = 0; i < static_cast<int>(polygon.size()); ++i) {
        if (!idx.empty() && (polygon[i] - polygon[idx.back()]).SqrLength() < 1e-12f) continue;
        idx.push_back(i);
    }
    while (idx.size() > 1 && (polygon[idx.front()] - polygon[idx.back()]).SqrLength() < 1e-12f) idx.pop_back();
    if (idx.size() < 3) return out;

    std::vector<Vec2> pts;
    for (int i : idx) pts.push_back(polygon[i]);
    // Flips the sign of the convex test for clockwise outlines, so one test serves both windings.
    const float winding = SignedArea2(pts) >= 0 ? 1.f : -1.f;
    out.reserve((idx.size() - 2) * 3);

    auto convex = [&](Vec2 a, Vec2 b, Vec2 c) { return Vec2::Cross(b - a, c - b) * winding > 0; };
    std::size_t guard = 0;
    while (idx.size() > 3 && guard < idx.size() * idx.size() + 8) {
        const std::size_t n = idx.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n; ++i) {
            const int ia = idx[(i + n - 1) % n], ib = idx[i], ic = idx[(i + 1) % n];
            const Vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            const float cross = Vec2::Cross(b - a, c - b);
            if (std::fabs(cross) < 1e-9f) {
                // Collinear (or a spike): drop the middle point without a triangle.
                idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            if (!convex(a, b, c)) continue;
            bool ear = true;
            for (std::size_t k = 0; k < n && ear; ++k) {
                const int ik = idx[k];
                if (ik == ia || ik == ib || ik == ic) continue;
                const Vec2 p = polygon[ik];
                // Another index at the same position, as where an outline touches itself, must not
                // block the ear; PointInTriangle would count it as inside.
                if (p == a || p == b || p == c) continue;
                if (PointInTriangle(p, a, b, c)) ear = false;
            }
            if (!ear) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        ++guard;
        if (!clipped) break;  // not a simple polygon: finish with a fan
    }
    // A simple outline normally arrives here with three points left, so the fan emits just the
    // final triangle.
    if (idx.size() >= 3) {
        for (std::size_t i = 1; i + 1 < idx.size(); ++i) {
            const Vec2 a = polygon[idx[0]], b = polygon[idx[i]], c = polygon[idx[i + 1]];
            if (std::fabs(Vec2::Cross(b - a, c - b)) < 1e-9f) continue;
            out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
        }
    }
    return out;
}

// Three segments for every four units of radius, held to 12..160: radius 40 gives 30, anything up
// to 16 gives 12.
int SegmentsForRadius(float r) { return std::clamp(static_cast<int>(std::ceil(std::fabs(r) * 0.75f)), 12, 160); }

std::vector<Vec2> EllipsePoints(Vec2 c, Vec2 radii, float rotationDeg, int segments) {
    if (segments <= 0) segments = SegmentsForRadius(std::max(radii.x, radii.y));
    std::vector<Vec2> pts;
    pts.reserve(segments);
    const float rs = std::sin(rotationDeg * kDegToRad), rc = std::cos(rotationDeg * kDegToRad);
    for (int i = 0; i < segments; ++i) {
        const float t = 2 * std::numbers::pi_v<float> * i / segments;
        const float x = std::cos(t) * radii.x, y = std::sin(t) * radii.y;
        pts.push_back({c.x + x * rc - y * rs, c.y + x * rs + y * rc});
    }
    return pts;
}

std::vector<Vec2> ArcPoints(Vec2 c, float radius, float fromDeg, float toDeg, int segments) {
    // Takes the arc's share of a full circle: a quarter turn at radius 40 gives 30 * 90 / 360 + 1
    // = 8.5, cut to 8 segments, so 9 points with both ends included.
    if (segments <= 0)
        segments = std::max(2, static_cast<int>(SegmentsForRadius(radius) * std::fabs(toDeg - fromDeg) / 360.f) + 1);
    std::vector<Vec2> pts;
    pts.reserve(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        const float t = (fromDeg + (toDeg - fromDeg) * i / segments) * kDegToRad;
        pts.push_back({c.x + std::cos(t) * radius, c.y + std::sin(t) * radius});
    }
    return pts;
}

std::vector<Vec2> RoundedRectPoints(Rect r, float radius, int perCorner) {
    radius = std::clamp(radius, 0.f, std::min(r.width, r.height) / 2);
    if (radius <= 0) return {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    if (perCorner <= 0) perCorner = std::max(3, SegmentsForRadius(radius) / 4);
    std::vector<Vec2> pts;
    // Centres follow the order of the quarter arcs below: k = 0 covers 0..90 degrees at xMax,
    // yMax. Reordering one without the other would make the outline cross itself.
    const Vec2 centers[4] = {{r.xMax() - radius, r.yMax() - radius}, {r.x + radius, r.yMax() - radius},
                             {r.x + radius, r.y + radius}, {r.xMax() - radius, r.y + radius}};
    for (int k = 0; k < 4; ++k) {
        auto arc = ArcPoints(centers[k], radius, 90.f * k, 90.f * (k + 1), perCorner);
        pts.insert(pts.end(), arc.begin(), arc.end());
    }
    return pts;
}

std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points, float rotationDeg) {
    points = std::max(2, points);
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        // Outer tips sit at even i, the first at 90 degrees before rotation. Five points give ten
        // vertices 36 degrees apart.
        const float t = (rotationDeg + 90.f + 180.f * i / points) * kDegToRad;
        pts.push_back({c.x + std::cos(t) * r, c.y + std::sin(t) * r});
    }
    return pts;
}

std::vector<Vec2> RotatedRectPoints(Rect r, float rotationDeg, Vec2 pivot) {
    std::vector<Vec2> pts = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    if (rotationDeg != 0) {
        const Vec2 p{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
        const Affine2D m = Affine2D::Translate(p) * Affine2D::Rotation(rotationDeg) * Affine2D::Translate(-p);
        for (auto& q : pts) q = m.Apply(q);
    }
    return pts;
}

} // namespace engine
