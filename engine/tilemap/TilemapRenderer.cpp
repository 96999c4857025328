/*
 * Draws the tiles of the Tilemap on the same object and reports their extent. The map is looked up
 * afresh in each call, so without one there is no content, no bounds and nothing drawn.
 */
#include "engine/tilemap/TilemapRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Canvas2D.h"
#include "engine/tilemap/Tilemap.h"

namespace engine {

Tilemap* TilemapRenderer::Map() const { return GetComponent<Tilemap>(); }

bool TilemapRenderer::HasContent() const {
    Tilemap* m = Map();
    return m && m->tileCount() > 0;
}

bool TilemapRenderer::GetWorldBounds(Rect& out) const {
    Tilemap* m = Map();
    if (!m || m->tileCount() == 0) return false;
    const BoundsInt b = m->cellBounds();
    // A turned or mirrored layer can put any corner at an extreme, so all four go through the
    // transform before the box is taken.
    const Vec2 corners[] = {m->CellToWorld({b.xMin(), b.yMin(), 0}), m->CellToWorld({b.xMax(), b.yMin(), 0}),
                            m->CellToWorld({b.xMin(), b.yMax(), 0}), m->CellToWorld({b.xMax(), b.yMax(), 0})};
    Vec2 lo = corners[0], hi = corners[0];
    for (Vec2 c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

void TilemapRenderer::Draw(RenderContext& ctx) {
    Tilemap* m = Map();
    if (!m) return;
    const Vec2 cs = m->cellSize();
    const Affine2D layer = LocalView(ctx);
    const Rect dst{-cs.x / 2, -cs.y / 2, cs.x, cs.y};
    m->ForEachCell([&](Vec3i cell, const Tilemap::Cell& c) {
        Sprite sprite = m->GetSprite(cell);
        if (!sprite) return;
        // Applied right to left: the tile's transform acts about the origin, where dst is centred,
        // then the tile moves to its cell's centre, then into the view.
        const Affine2D mat = layer * Affine2D::Translate(m->CellToLocal(cell) + cs * 0.5f) * c.data.transform;
        ctx.canvas.SetTransform(mat);
        ImageStyle st;
        st.tint = color * m->color * c.data.color;
        // The canvas puts a picture's top at the larger y when the view flips y; keep it upright.
        if (mat.Determinant() > 0) st.flipY = true;
        ctx.canvas.DrawSprite(sprite, dst, st);
    });
}

} // namespace engine
