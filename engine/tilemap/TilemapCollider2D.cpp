/*
 * Gives each colliding cell of the tile map on the same object its own PolygonCollider2D. Enabling
 * subscribes to the map's cell changes and builds all cells; after that each event rebuilds just
 * the cell it names. Colliders no longer needed are disabled and parked in _free, from which later
 * cells take them before a new component is added. The queries combine the colliders in _cells, so
 * parked ones play no part.
 */
#include "engine/tilemap/TilemapCollider2D.h"

#include <cfloat>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Image.h"
#include "engine/tilemap/Tilemap.h"

namespace engine {

Tilemap* TilemapCollider2D::Map() const { return GetComponent<Tilemap>(); }

void TilemapCollider2D::OnEnable() {
    Tilemap* m = Map();
    if (!m) return;
    _subscribed = m;
    // The callback holds a Ref instead of `this`, so a call that arrives after the component is
    // gone does nothing.
    _sub = m->onCellChanged.Subscribe([ref = Ref<TilemapCollider2D>(this)](Vec3i cell) {
        if (TilemapCollider2D* self = ref.Get()) self->RebuildCell(cell);
    });
    // Needed on every enable: cells set earlier, or while this was disabled, raised no event that
    // was acted on.
    RebuildAll();
}

void TilemapCollider2D::OnDisable() {
    // Unsubscribes only if the object's tile map is still the one `_sub` belongs to.
    if (_subscribed && Map() == _subscribed) _subscribed->onCellChanged.Unsubscribe(_sub);
    _subscribed = nullptr;
    for (auto& [k, c] : _cells) {
        c->SetEnabled(false);
        _free.push_back(c);
    }
    _cells.clear();
}

void TilemapCollider2D::OnDestroy() {
    _cells.clear();
    _free.clear();
}

void TilemapCollider2D::RebuildAll() {
    Tilemap* m = Map();
    if (!m) return;
    // Visits only cells that hold a tile; OnDisable has emptied _cells, so on enabling there are
    // no leftovers to remove.
    m->ForEachCell([&](Vec3i cell, const Tilemap::Cell&) { RebuildCell(cell); });
}

void TilemapCollider2D::RebuildCell(Vec3i cell) {
    Tilemap* m = Map();
    if (!m || !isActiveAndEnabled()) return;
    const auto key = Tilemap::Key(cell);
    const Tilemap::Cell* c = m->GetCell(cell);
    std::vector<std::vector<Vec2>> outlines;  // in cell units
    if (c && c->data.colliderType == TileColliderType::Grid) {
        // The whole cell as one square, listed counter-clockwise.
        outlines.push_back({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    } else if (c && c->data.colliderType == TileColliderType::Sprite) {
        // A shape supplied by the tile takes precedence over the one sampled from the picture.
        // With neither, the outlines stay empty and the cell gets no collider.
        if (!c->data.physicsShape.empty()) outlines = c->data.physicsShape;
        else if (Sprite s = m->GetSprite(cell)) outlines = SpriteShape(s);
    }
    auto it = _cells.find(key);
    // Covers a removed tile, collider type None and a sprite with no solid part. `_rebuilt` goes
    // up only if the cell had a collider to give up.
    if (outlines.empty()) {
        if (it != _cells.end()) {
            it->second->SetEnabled(false);
            _free.push_back(it->second);
            _cells.erase(it);
            ++_rebuilt;
        }
        return;
    }
    PolygonCollider2D* pc = nullptr;
    // The cell's own collider is reused first, then a parked one, and a component is added only
    // when both are lacking.
    if (it != _cells.end()) pc = it->second;
    else if (!_free.empty()) {
        pc = _free.back();
        _free.pop_back();
    } else {
        pc = gameObject().AddComponent<PolygonCollider2D>();
    }
    // Cell units -> the layer's local space.
    const Vec2 corner = m->CellToLocal(cell), size = m->cellSize();
    // One path per outline, scaled by the cell size and moved to the cell's corner: with corner
    // (1, 0.5) and size (0.5, 0.5), the outline point (1, 1) becomes (1.5, 1).
    pc->SetPathCount(int(outlines.size()));
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        std::vector<Vec2> pts;
        for (Vec2 p : outlines[i]) pts.push_back(corner + Vec2{p.x * size.x, p.y * size.y});
        pc->SetPath(int(i), std::move(pts));
    }
    pc->SetTrigger(isTrigger);
    pc->SetEnabled(true);
    _cells[key] = pc;
    ++_rebuilt;
}

Collider2D* TilemapCollider2D::ColliderAt(Vec3i cell) const {
    auto it = _cells.find(Tilemap::Key(cell));
    return it == _cells.end() ? nullptr : it->second;
}

// A linear search through the cells in use; a parked or foreign collider gives nullopt.
std::optional<Vec3i> TilemapCollider2D::CellOf(const Collider2D* collider) const {
    for (auto& [k, c] : _cells)
        if (c == collider) return Tilemap::CellOfKey(k);
    return std::nullopt;
}

Vec2 TilemapCollider2D::ClosestPoint(Vec2 point) const {
    // With no colliders the point itself is returned.
    Vec2 best = point;
    float bestDist = FLT_MAX;
    for (auto& [k, c] : _cells) {
        Vec2 p = c->ClosestPoint(point);
        float d = (p - point).SqrLength();
        if (d < bestDist) {
            bestDist = d;
            best = p;
        }
    }
    return best;
}

bool TilemapCollider2D::OverlapPoint(Vec2 point) const {
    for (auto& [k, c] : _cells)
        if (c->OverlapPoint(point)) return true;
    return false;
}

bool TilemapCollider2D::IsTouching(const Collider2D& other) const {
    for (auto& [k, c] : _cells)
        if (c->IsTouching(other)) return true;
    return false;
}

Rect TilemapCollider2D::bounds() const {
    bool any = false;
    Vec2 lo{}, hi{};
    for (auto& [k, c] : _cells) {
        Rect b = c->bounds();
        // The first box seeds both corners. Starting from the zero defaults would pull the origin
        // into the result, turning a span of 3 to 4 into 0 to 4.
        if (!any) {
            lo = b.min();
            hi = b.max();
            any = true;
        } else {
            lo = {std::min(lo.x, b.x), std::min(lo.y, b.y)};
            hi = {std::max(hi.x, b.xMax()), std::max(hi.y, b.yMax())};
        }
    }
    return any ? Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y} : Rect{};
}

// Approximates a picture's opaque area with rectangles on a 4 by 4 raster, in cell units, and
// keeps the result per image id. The returned reference stays valid as the cache grows, because
// std::map doesn't move its elements. A sprite without an image uses key 0 and gets no outlines.
const std::vector<std::vector<Vec2>>& TilemapCollider2D::SpriteShape(const Sprite& sprite) {
    static std::map<std::uint64_t, std::vector<std::vector<Vec2>>> cache;  // by picture
    auto img = sprite.GetImage();
    const std::uint64_t key = img ? img->Id() : 0;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    constexpr int N = 4;
    bool solid[N][N] = {};  // [row from the bottom][column]
    if (img) {
        for (int r = 0; r < N; ++r)
            for (int col = 0; col < N; ++col) {
                // Samples the middle of each sub-cell: a 16 pixel wide image is read at x = 2, 6,
                // 10 and 14. The y is flipped, so row 0, the bottom one, reads y = 14 of 16.
                int x = int((float(col) + 0.5f) / N * float(img->Width()));
                int y = int((1.f - (float(r) + 0.5f) / N) * float(img->Height()));
                solid[r][col] = img->GetPixel(x, y).a > 0.5f;
            }
    }
    // Runs of solid sub-cells per row, merged upwards while the run repeats.
    struct Run { int c0, c1, r0, r1; };
    // `open` holds the runs that reach the row before the current one, `done` those that can't
    // grow any more. In a Run, c1 and r1 are exclusive.
    std::vector<Run> done, open;
    for (int r = 0; r < N; ++r) {
        std::vector<Run> runs;
        for (int col = 0; col < N;) {
            if (!solid[r][col]) {
                ++col;
                continue;
            }
            int start = col;
            while (col < N && solid[r][col]) ++col;
            runs.push_back({start, col, r, r + 1});
        }
        std::vector<Run> next;
        for (Run& o : open) {
            bool continued = false;
            // A run continues only if the next row has one with exactly the same columns; that one
            // takes over the lower start row. Columns 1 to 3 solid in rows 0 and 1 become a single
            // run with r0 = 0 and r1 = 2, while a change of width starts a new rectangle.
            for (Run& n : runs)
                if (n.c0 == o.c0 && n.c1 == o.c1 && n.r0 == r) {
                    n.r0 = o.r0;
                    continued = true;
                }
            if (!continued) done.push_back(o);
        }
        open = runs;
    }
    // Runs that reach the top row have no row after them to close them in the loop.
    for (Run& o : open) done.push_back(o);
    std::vector<std::vector<Vec2>> out;
    for (const Run& run : done) {
        // Dividing by N gives cell units: c0 = 1 and c1 = 3 become 0.25 and 0.75, and a fully
        // opaque picture yields one rectangle from 0 to 1.
        float x0 = float(run.c0) / N, x1 = float(run.c1) / N, y0 = float(run.r0) / N, y1 = float(run.r1) / N;
        out.push_back({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }
    return cache[key] = std::move(out);
}

} // namespace engine
