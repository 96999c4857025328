// The tile builder: rasterises the sources of one tile (plus a border) into a flat grid of
// areas, then lets Recast erode, partition and outline it into Detour polygons.
#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/navigation/NavDetail.h"

namespace engine::nav_detail {

// Rounds up so the eroded margin covers the radius: 0.25 over cells of 0.1 gives 3. A result of 0
// turns erosion off in BuildTile.
int Settings::RadiusCells() const {
    if (agentRadius <= 0 || cellSize <= 0) return 0;
    // A radius that is a whole number of cells must not round up to one more.
    return int(std::ceil(agentRadius / cellSize - 1e-3f));
}
// At least one tile, and the last may overhang the bounds: 20 units over tiles of 6.4 is 3.125, so
// 4. BuildTile clips the overhang. The small slack keeps an exact multiple from gaining an empty
// tile.
int Settings::TilesX() const { return std::max(1, int(std::ceil(bounds.width / TileWorld() - 1e-4f))); }
int Settings::TilesY() const { return std::max(1, int(std::ceil(bounds.height / TileWorld() - 1e-4f))); }

// The query goes first because it points into the mesh. Both calls accept null, as left by a build
// that stopped early.
NavData::~NavData() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

// Detour tests polygon flags rather than areas, so the mask is translated through areaFlags: mask
// 5 joins the flags of areas 0 and 2. A polygon with no flags fails even the full mask. Costs are
// set under the shifted area numbers that the polygons store.
dtQueryFilter NavData::Filter(int mask, const float* costs) const {
    dtQueryFilter f;
    unsigned short include = 0;
    if (mask == -1) include = 0xffff;
    else
        for (int a = 0; a < 32; ++a)
            if (mask & int(1u << unsigned(a))) include |= areaFlags[std::size_t(a)];
    f.setIncludeFlags(include);
    f.setExcludeFlags(0);
    for (int a = 0; a < 32; ++a) f.setAreaCost(ToRcArea(a), costs ? costs[a] : 1.f);
    return f;
}

namespace {
// Nearest polygon to a point anywhere (outside the bounds too), over the whole surface.
struct NearestAnywhere : dtPolyQuery {
    const dtNavMeshQuery* query;
    float point[3];
    dtPolyRef best = 0;
    float bestDist = FLT_MAX;
    float bestPoint[3] = {0, 0, 0};
    // Detour may hand over the polygons in several batches, so the best so far lives in the
    // members. Distance is measured on the plane, and a tie keeps the earlier polygon.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(query->closestPointOnPoly(refs[i], point, closest, nullptr))) continue;
            const float dx = closest[0] - point[0], dz = closest[2] - point[2], d = dx * dx + dz * dz;
            if (d < bestDist) {
                bestDist = d;
                best = refs[i];
                dtVcopy(bestPoint, closest);
            }
        }
    }
};
} // namespace

bool NavData::Nearest(Vec2 p, float extent, const dtQueryFilter& filter, dtPolyRef& ref, Vec2& onMesh) const {
    if (!query) return false;
    float c[3], ext[3] = {extent, 1.f, extent}, nearest[3];
    ToDt(p, c);
    ref = 0;
    const Rect& b = settings.bounds;
    // True when the search box holds the whole bounds: for bounds 0 to 10 and p at (5, 5), an
    // extent of 6 does and 2 does not.
    const bool covers = p.x - extent <= b.x && p.x + extent >= b.xMax() && p.y - extent <= b.y && p.y + extent >= b.yMax();
    if (covers) {
        // A box this large would walk every tile slot it covers: ask over the bounds instead.
        NearestAnywhere q;
        q.query = query;
        dtVcopy(q.point, c);
        float centre[3], half[3] = {b.width / 2 + 1, 1.f, b.height / 2 + 1};
        ToDt(b.center(), centre);
        if (dtStatusFailed(query->queryPolygons(centre, half, &filter, &q)) || !q.best) return false;
        ref = q.best;
        onMesh = FromDt(q.bestPoint);
        return true;
    }
    // Detour reports success with a zero ref when nothing lies in the box, so the ref is tested as
    // well.
    if (dtStatusFailed(query->findNearestPoly(c, ext, &filter, &ref, nearest)) || !ref) return false;
    onMesh = FromDt(nearest);
    return true;
}

// Snaps both ends to the mesh, then finds the corridor of polygons between them. On success start
// and end hold the snapped points that StraightPath needs with polys. A null query makes Nearest
// fail, so the code past the two searches can rely on it.
bool NavData::FindPath(Vec2 from, Vec2 to, const dtQueryFilter& filter, std::vector<dtPolyRef>& polys, Vec2& start,
                       Vec2& end, bool& partial) const {
    polys.clear();
    partial = false;
    dtPolyRef sref = 0, eref = 0;
    // The close search reaches past the strip that erosion removes along walls: radius 0.3 and
    // cells of 0.1 give 0.55.
    if (!Nearest(from, StartExtent(), filter, sref, start) && !Nearest(from, WholeExtent(), filter, sref, start))
        return false;
    // Most ends lie on the mesh: look close first, and over the whole surface only when needed.
    if (!Nearest(to, StartExtent(), filter, eref, end) && !Nearest(to, 2.f, filter, eref, end) &&
        !Nearest(to, WholeExtent(), filter, eref, end))
        return false;
    float s[3], e[3];
    ToDt(start, s);
    ToDt(end, e);
    dtPolyRef buf[512];
    int n = 0;
    dtStatus st = query->findPath(sref, eref, s, e, &filter, buf, &n, 512);
    if (dtStatusFailed(st) || n == 0) return false;
    polys.assign(buf, buf + n);
    // When the goal cannot be reached, Detour returns the corridor that gets nearest to it; one
    // longer than 512 polygons is cut short. Either way the last polygon is not the target's, so
    // the end moves onto the last polygon reached.
    if (polys.back() != eref) {
        partial = true;
        float closest[3];
        if (dtStatusSucceed(query->closestPointOnPoly(polys.back(), e, closest, nullptr))) end = FromDt(closest);
    }
    if (dtStatusDetail(st, DT_PARTIAL_RESULT)) partial = true;
    return true;
}

// Pulls the corridor tight into corners, the start included. At most 128 are kept, so a path with
// more turns stops before its end. Empty input or a failed call leaves the list empty.
void NavData::StraightPath(Vec2 start, Vec2 end, const std::vector<dtPolyRef>& polys, std::vector<Vec2>& corners) const {
    corners.clear();
    if (polys.empty() || !query) return;
    float s[3], e[3];
    ToDt(start, s);
    ToDt(end, e);
    constexpr int kMax = 128;
    float pts[kMax * 3];
    unsigned char flags[kMax];
    dtPolyRef refs[kMax];
    int n = 0;
    if (dtStatusFailed(query->findStraightPath(s, e, polys.data(), int(polys.size()), pts, flags, refs, &n, kMax)))
        return;
    corners.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) corners.push_back(FromDt(pts + 3 * i));
}

// Frees tile data still held here. Code that passes a tile's data to another owner must null the
// pointer in out, or it is freed twice.
Job::~Job() {
    for (auto& t : out) dtFree(t.data);
}

namespace {

// Counts the edges crossed to the right of p; an odd count means inside, whatever the winding. The
// first half of the test also rules out horizontal edges, so the division never meets a zero
// height.
bool InPolygon(const std::vector<Vec2>& poly, Vec2 p) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

float SegmentDistanceSq(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len = ab.SqrLength();
    // The clamp keeps the nearest point between a and b. A segment of no length falls back to the
    // distance from a.
    float t = len > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len, 0.f, 1.f) : 0.f;
    return (a + ab * t - p).SqrLength();
}

bool Contains(const WorldShape& s, Vec2 p) {
    switch (s.kind) {
        case NavShape::Kind::Circle: return (p - s.center).SqrLength() <= s.radius * s.radius;
        case NavShape::Kind::Polyline:
            for (std::size_t i = 0; i + 1 < s.points.size(); ++i)
                if (SegmentDistanceSq(p, s.points[i], s.points[i + 1]) <= s.radius * s.radius) return true;
            return false;
        default: return s.points.size() >= 3 && InPolygon(s.points, p);
    }
}

struct Grid {
    int w = 0, h = 0;
    float ox = 0, oy = 0, cs = 0.1f;
    std::vector<unsigned char> cells;
    Vec2 Centre(int i, int j) const { return {ox + (float(i) + 0.5f) * cs, oy + (float(j) + 0.5f) * cs}; }
    // Cells whose centres may fall inside the box.
    void Range(const Rect& r, int& i0, int& i1, int& j0, int& j1) const {
        // Inverts Centre and rounds outwards. With ox 0 and cells of 0.5, a box from 1 to 2 gives
        // cells 1 to 4, centres 0.75 to 2.25; callers test each centre to drop the spare ones. A
        // box off the grid gives an empty range.
        i0 = std::max(0, int(std::floor((r.x - ox) / cs - 0.5f)));
        i1 = std::min(w - 1, int(std::ceil((r.xMax() - ox) / cs - 0.5f)));
        j0 = std::max(0, int(std::floor((r.y - oy) / cs - 0.5f)));
        j1 = std::min(h - 1, int(std::ceil((r.yMax() - oy) / cs - 0.5f)));
    }
};

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

} // namespace

// Returns true with null data when the tile holds nothing walkable; false means that a step
// failed. It touches no shared state, only its arguments.
bool BuildTile(const Settings& s, const AreaFlags& flags, const std::vector<WorldShape>& shapes, int tx, int ty,
               TileOut& out) {
    out.tx = tx;
    out.ty = ty;
    out.data = nullptr;
    out.size = 0;
    const float cs = s.cellSize, tw = s.TileWorld();
    const int border = s.BorderCells();
    Grid g;
    g.cs = cs;
    // The border lets erosion and outlines see what lies in neighbouring tiles, so edges agree
    // across the seam. With 64 cells and a radius of 3 cells, the border is 6 and the grid 76
    // wide.
    g.w = g.h = s.tileCells + 2 * border;
    const float tileX = s.bounds.x + float(tx) * tw, tileY = s.bounds.y + float(ty) * tw;
    g.ox = tileX - float(border) * cs;
    g.oy = tileY - float(border) * cs;
    g.cells.assign(std::size_t(g.w * g.h), 0);
    const Rect area{g.ox, g.oy, float(g.w) * cs, float(g.h) * cs};
    const Rect& b = s.bounds;
    auto inBounds = [&](Vec2 p) { return p.x >= b.x && p.x < b.xMax() && p.y >= b.y && p.y < b.yMax(); };

    int i0, i1, j0, j1;
    if (s.ground) {
        g.Range(b, i0, i1, j0, j1);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                if (inBounds(g.Centre(i, j))) g.cells[std::size_t(j * g.w + i)] = ToRcArea(s.groundArea);
    }
    // Among painted shapes the later one wins. Carving in a second pass makes holes cut through
    // whatever their place in the list.
    for (int pass = 0; pass < 2; ++pass) {  // paint, then carve
        for (const WorldShape& sh : shapes) {
            const bool carve = sh.area < 0;
            if (carve != (pass == 1) || !Overlaps(sh.box, area)) continue;
            g.Range(sh.box, i0, i1, j0, j1);
            const unsigned char v = carve ? 0 : ToRcArea(sh.area);
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i) {
                    Vec2 c = g.Centre(i, j);
                    // Carving needs no bounds test, as cells outside the bounds are already 0.
                    if (Contains(sh, c) && (carve || inBounds(c))) g.cells[std::size_t(j * g.w + i)] = v;
                }
        }
    }
    bool any = false;
    for (unsigned char v : g.cells) any |= v != 0;
    if (!any) return true;

    rcContext ctx(false);
    const float ch = 0.5f;
    float bmin[3] = {g.ox, 0, g.oy}, bmax[3] = {g.ox + float(g.w) * cs, 2.f, g.oy + float(g.h) * cs};
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    // From here each step runs only if ok still holds, and a failure falls through to the frees at
    // the end instead of returning.
    bool ok = hf && chf && cset && pmesh && rcCreateHeightfield(&ctx, *hf, g.w, g.h, bmin, bmax, cs, ch);
    for (int j = 0; ok && j < g.h; ++j)
        for (int i = 0; ok && i < g.w; ++i)
            if (unsigned char v = g.cells[std::size_t(j * g.w + i)]) ok = rcAddSpan(&ctx, *hf, i, j, 0, 1, v, 1);
    ok = ok && rcBuildCompactHeightfield(&ctx, 2, 1, *hf, *chf);
    const int radius = s.RadiusCells();
    // Erosion also eats inwards from the grid's own edge; the border is wider than the radius so
    // that this never reaches the tile proper.
    if (ok && radius > 0) ok = rcErodeWalkableArea(&ctx, radius, *chf);
    // Border cells are kept out of the outlines. The minimum region size of 0 keeps small islands,
    // and regions under 20 cells may merge into neighbours.
    ok = ok && rcBuildRegionsMonotone(&ctx, *chf, border, 0, 20);
    ok = ok && rcBuildContours(&ctx, *chf, std::max(0.f, s.edgeError / cs), 0, *cset, RC_CONTOUR_TESS_WALL_EDGES);
    ok = ok && rcBuildPolyMesh(&ctx, *cset, DT_VERTS_PER_POLYGON, *pmesh);
    if (ok && pmesh->npolys > 0) {
        for (int i = 0; i < pmesh->npolys; ++i) {
            // Flags must be set before the Detour data is made, since filters reject a polygon
            // without any. The area itself stays in Recast numbering, as Filter expects.
            int a = FromRcArea(pmesh->areas[i]);
            pmesh->flags[i] = a >= 0 && a < 32 ? flags[std::size_t(a)] : 0;
        }
        dtNavMeshCreateParams p{};
        p.verts = pmesh->verts;
        p.vertCount = pmesh->nverts;
        p.polys = pmesh->polys;
        p.polyAreas = pmesh->areas;
        p.polyFlags = pmesh->flags;
        p.polyCount = pmesh->npolys;
        p.nvp = pmesh->nvp;
        p.walkableHeight = 2 * ch;
        p.walkableRadius = float(radius) * cs;
        p.walkableClimb = ch;
        p.tileX = tx;
        p.tileY = ty;
        p.tileLayer = 0;
        rcVcopy(p.bmin, pmesh->bmin);
        rcVcopy(p.bmax, pmesh->bmax);
        p.cs = cs;
        p.ch = ch;
        p.buildBvTree = true;
        if (!dtCreateNavMeshData(&p, &out.data, &out.size)) {
            ok = false;
            out.data = nullptr;
        }
    }
    // Reached on success and failure alike; these calls accept null from a failed allocation.
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    return ok;
}

// Results count only when ok ends up true. A full job leaves a new mesh in built; an update leaves
// rebuilt tiles in out for the caller to apply.
void Job::Run() {
    ok = false;
    if (!valid) return;
    if (full) {
        const int nx = settings.TilesX(), ny = settings.TilesY();
        // Tile and polygon numbers share 22 bits of Detour's 32-bit reference, leaving the 10 it
        // requires for its salt. For 100 tiles, 7 bits are used and 15 remain, or 32768 polygons a
        // tile; the limit of 14 still leaves 256.
        int tileBits = 1;
        while ((1 << tileBits) < nx * ny) ++tileBits;
        if (tileBits > 14) {
            Log::Errorf("Navigation surface of {} x {} tiles is too large; raise its tile size", nx, ny);
            return;
        }
        auto data = std::make_shared<NavData>();
        data->settings = settings;
        data->areaFlags = areaFlags;
        data->mesh = dtAllocNavMesh();
        data->query = dtAllocNavMeshQuery();
        dtNavMeshParams params{};
        params.orig[0] = settings.bounds.x;
        params.orig[1] = 0;
        params.orig[2] = settings.bounds.y;
        params.tileWidth = params.tileHeight = settings.TileWorld();
        params.maxTiles = nx * ny;
        params.maxPolys = 1 << (22 - tileBits);
        if (!data->mesh || !data->query || dtStatusFailed(data->mesh->init(&params))) return;
        for (int ty = 0; ty < ny; ++ty)
            for (int tx = 0; tx < nx; ++tx) {
                // Checked between tiles, so a cancelled job first finishes the tile in hand. The
                // unfinished mesh is released with data.
                if (cancelled) return;
                TileOut t;
                if (!BuildTile(settings, areaFlags, shapes, tx, ty, t)) {
                    Log::Errorf("Navigation tile ({}, {}) failed to build", tx, ty);
                    return;
                }
                // Once added, the tile's data belongs to the mesh; if adding fails it is still
                // ours to free. Empty tiles are not added.
                if (t.data && dtStatusFailed(data->mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                    dtFree(t.data);
                    Log::Errorf("Navigation tile ({}, {}) could not be added", tx, ty);
                    return;
                }
            }
        // The 4096 search nodes cap how far one path search can spread; a search that runs out
        // gives a partial path.
        if (dtStatusFailed(data->query->init(data->mesh, 4096))) return;
        built = std::move(data);
        ok = true;
        return;
    }
    for (auto [tx, ty] : tiles) {
        if (cancelled) return;
        TileOut t;
        if (!BuildTile(settings, areaFlags, shapes, tx, ty, t)) {
            dtFree(t.data);
            Log::Errorf("Navigation tile ({}, {}) failed to build", tx, ty);
            return;
        }
        // Empty tiles are stored too, so the result can tell that a tile now holds nothing. From
        // here out owns the data, even if a later tile fails.
        out.push_back(t);
    }
    ok = true;
}

} // namespace engine::nav_detail
