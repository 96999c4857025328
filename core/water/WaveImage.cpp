/*
 * Replaces the quads of an incoming UI mesh with a grid of smaller ones, giving a later effect
 * vertices to move. ModifyMesh lets CheckRect drop the cached cells when the size has changed,
 * cuts the incoming quads again only if the cache is empty, then rewrites the stream from the
 * cache. Positions and uvs therefore come from the stream seen at the last cut, and later streams
 * give only their first vertex's colour.
 */
#include "core/water/WaveImage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Quorrel::Frolix::General::Common {

using engine::Vec2;
using engine::ui::UIVertex;

namespace {

UIVertex Lerp(const UIVertex& a, const UIVertex& b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    UIVertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.color = {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
               a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t};
    return v;
}

// Bilinear blend of a quad's corners: along x on the bottom and top edges, then along y.
UIVertex Blend(const std::array<UIVertex, 4>& q, float fx, float fy) {
    const UIVertex bottom = Lerp(q[0], q[3], fx);
    const UIVertex top = Lerp(q[1], q[2], fx);
    return Lerp(bottom, top, fy);
}

bool SameSize(engine::Rect a, engine::Rect b) {
    return std::abs(a.width - b.width) < 1e-3f && std::abs(a.height - b.height) < 1e-3f;
}

} // namespace

// 100 / res is the wanted cell edge, and the count is rounded up so that cells come out no larger
// than about that. At a resolution of 5 a cell is 20 units, so a 150-unit edge gives 7.5 and is
// cut into 8 cells of 18.75. A resolution of zero or less makes the whole edge one cell.
engine::Vec2i WaveImage::CellsFor(float topLength, float leftLength, Vec2 res) {
    const float cellX = res.x > 0 ? 100.f / res.x : topLength;
    const float cellY = res.y > 0 ? 100.f / res.y : leftLength;
    // Taking off 1e-4 before rounding up keeps float noise from adding a cell: 5.00001 still gives
    // 5. The 1e-3 floor avoids a division by zero when the edge itself has no length.
    const int nx = std::max(1, int(std::ceil(topLength / std::max(cellX, 1e-3f) - 1e-4f)));
    const int ny = std::max(1, int(std::ceil(leftLength / std::max(cellY, 1e-3f) - 1e-4f)));
    return {nx, ny};
}

void WaveImage::Start() {
    if (auto* rt = gameObject().transformAs<engine::ui::RectTransform>()) rect = rt->rect();
}

void WaveImage::CheckRect() {
    auto* rt = gameObject().transformAs<engine::ui::RectTransform>();
    if (!rt) return;
    if (!SameSize(rt->rect(), rect)) {
        vertexList.clear();
        rect = rt->rect();
    }
}

void WaveImage::ModifyMesh(engine::ui::VertexHelper& vh) {
    CheckRect();
    // Fewer than six indices hold no whole quad, so the stream is left untouched.
    if (vh.indices.size() < 6) return;
    if (vertexList.empty()) {
        // Each pair of triangles is one axis-aligned quad; its corners are found by position.
        for (std::size_t i = 0; i + 5 < vh.indices.size(); i += 6) {
            std::array<UIVertex, 4> q{};  // bottom-left, top-left, top-right, bottom-right
            Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
            for (std::size_t k = 0; k < 6; ++k) {
                const Vec2 p = vh.vertices[std::size_t(vh.indices[i + k])].position;
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            for (std::size_t k = 0; k < 6; ++k) {
                const UIVertex& v = vh.vertices[std::size_t(vh.indices[i + k])];
                // Slots are chosen by position, so the order of the six indices does not matter,
                // and the two corners shared by both triangles are simply written twice.
                const bool left = std::abs(v.position.x - lo.x) < 1e-3f, bottom = std::abs(v.position.y - lo.y) < 1e-3f;
                q[left ? (bottom ? 0 : 1) : (bottom ? 3 : 2)] = v;
            }
            const Vec2 top = q[2].position - q[1].position, side = q[1].position - q[0].position;
            const auto cells = CellsFor(std::hypot(top.x, top.y), std::hypot(side.x, side.y), resolution);
            for (int x = 0; x < cells.x; ++x)
                for (int y = 0; y < cells.y; ++y) {
                    // Neighbouring cells compute their common edge from the same division, so no
                    // gap can open between them: of 4 cells, cell 0 ends and cell 1 begins at 1 /
                    // 4.
                    const float x0 = float(x) / cells.x, x1 = float(x + 1) / cells.x;
                    const float y0 = float(y) / cells.y, y1 = float(y + 1) / cells.y;
                    vertexList.push_back(Blend(q, x0, y0));
                    vertexList.push_back(Blend(q, x0, y1));
                    vertexList.push_back(Blend(q, x1, y1));
                    vertexList.push_back(Blend(q, x1, y0));
                }
        }
        ++_subdivisions;
    }
    // The cells take the stream's current colour, so a colour change needs no new cut.
    const engine::Color color = vh.vertices.empty() ? engine::Color::White() : vh.vertices.front().color;
    // The colour has to be read before this, because Clear empties the vertices it comes from.
    vh.Clear();
    for (std::size_t i = 0; i + 3 < vertexList.size(); i += 4) {
        const int base = vh.currentVertCount();
        for (std::size_t k = 0; k < 4; ++k) {
            UIVertex v = vertexList[i + k];
            v.color = color;
            vh.AddVert(v);
        }
        vh.AddTriangle(base, base + 1, base + 2);
        vh.AddTriangle(base + 2, base + 3, base);
    }
}

} // namespace Quorrel::Frolix::General::Common
