/*
 * Rewrites a graphic's vertices: one modifier replaces them with a rounded-rectangle fan fitted to
 * their bounds, the other shifts their heights along a sine.
 */
#include "engine/ui/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Geometry.h"

namespace engine::ui {

void RoundedCorners::ModifyMesh(VertexHelper& vh) {
    if (vh.vertices.empty()) return;
    Vec2 lo = vh.vertices[0].position, hi = lo;
    for (auto& v : vh.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    const Rect r{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    // uvOf divides by both sizes, so a flat mesh is left as it is.
    if (r.width <= 0 || r.height <= 0) return;
    const float rad = std::clamp(radius, 0.f, std::min(r.width, r.height) / 2);
    const Color color = vh.vertices[0].color;
    const auto ring = RoundedRectPoints(r, rad, segmentsPerCorner);
    vh.Clear();
    auto uvOf = [&](Vec2 p) { return Vec2{(p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height}; };
    vh.AddVert({r.center(), color, uvOf(r.center())});
    for (Vec2 p : ring) vh.AddVert({p, color, uvOf(p)});
    const int n = int(ring.size());
    // Vertex 0 is the centre; the modulo joins the last ring point to the first, so n = 4 ends
    // with triangle 0, 4, 1.
    for (int i = 0; i < n; ++i) vh.AddTriangle(0, 1 + i, 1 + (i + 1) % n);
}

float UIWave::OffsetAt(float x, float t) const {
    if (wavelength == 0) return 0;
    constexpr float kTau = 6.28318530718f;
    // With the default fields, x = 50 at t = 0 is a quarter wave, which gives the full offset of
    // 10.
    return amplitude * std::sin(kTau * (x / wavelength - speed * t) + timeOffset);
}

void UIWave::ModifyMesh(VertexHelper& vh) {
    const float t = Time::unscaledTime();
    for (auto& v : vh.vertices) v.position.y += OffsetAt(v.position.x, t);
}

} // namespace engine::ui
