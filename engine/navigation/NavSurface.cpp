/*
 * Turns scene colliders, source components, hand-added shapes and caches into a tiled navigation
 * mesh, and answers raycast, sampling and path queries on it. A request passes through Ask to
 * StartJob, where PrepareJob snapshots the sources on the calling thread; a worker runs the job,
 * and a posted callback hands it to Land, which swaps the result in and completes the waiting
 * tasks. The hash and box stored per source identity let an update pick only the tiles that
 * changed. Surfaces and caches register themselves in two static lists, which the NavMesh queries
 * and PrepareJob walk. Queries read the live data and report nothing found until a first build has
 * landed.
 */
#include "engine/navigation/NavSurface.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/WorkerPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavDetail.h"
#include "engine/navigation/NavSourceCache.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using namespace nav_detail;

namespace {

// The function-local static is created on first use, so a surface constructed during static
// initialisation still finds a valid list. The pointers are not owning: the constructor adds them
// and the destructor takes them out.
std::vector<NavSurface*>& Surfaces() {
    static std::vector<NavSurface*> s;
    return s;
}
std::vector<NavSourceCache*>& Caches() {
    static std::vector<NavSourceCache*> c;
    return c;
}

// FNV-1a: each byte is xored in before the multiply, so the order of the bytes counts. Floats go
// in as raw bits, which means 0 and -0 hash differently.
void HashBytes(std::uint64_t& h, const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
}
void HashFloat(std::uint64_t& h, float f) { HashBytes(h, &f, sizeof f); }

// Padding widens the box on both sides: points (0,0) and (2,1) with pad 0.5 give origin
// (-0.5,-0.5) and size 3 by 2.
Rect BoxOf(const std::vector<Vec2>& pts, float pad) {
    if (pts.empty()) return {};
    Vec2 lo = pts[0], hi = pts[0];
    for (Vec2 p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
}

// A circle stays a circle under uneven scaling, so the larger scale is taken: a=2, d=3 and b=c=0
// turn radius 1 into 3.
float MaxAxisScale(const Affine2D& m) {
    return std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
}

// Local shape -> world shape with its box and content hash; false for a shape with no extent.
bool ToWorld(const NavSourceShape& src, float cellSize, WorldShape& w) {
    const NavShape& s = src.shape;
    const Affine2D& m = s.toWorld;
    w.owner = src.owner;
    w.part = src.part;
    // Clamping the top end keeps the area a valid index into the tables of NavAreas::Count
    // entries.
    w.area = s.area < 0 ? NavAreas::NotWalkable : std::min(s.area, NavAreas::Count - 1);
    w.points.clear();
    switch (s.kind) {
        case NavShape::Kind::Circle:
            w.kind = NavShape::Kind::Circle;
            w.center = m.Apply(s.center);
            w.radius = s.radius * MaxAxisScale(m);
            if (w.radius <= 0) return false;
            w.box = {w.center.x - w.radius, w.center.y - w.radius, 2 * w.radius, 2 * w.radius};
            break;
        case NavShape::Kind::Box: {
            w.kind = NavShape::Kind::Polygon;
            Vec2 h = s.size * 0.5f;
            // The corners are transformed one by one, so a rotated box becomes a true rotated
            // polygon and not its bounding rectangle.
            for (Vec2 c : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
                w.points.push_back(m.Apply(s.center + c));
            w.box = BoxOf(w.points, 0);
            break;
        }
        case NavShape::Kind::Polygon:
            w.kind = NavShape::Kind::Polygon;
            if (s.points.size() < 3) return false;
            for (Vec2 p : s.points) w.points.push_back(m.Apply(p));
            w.box = BoxOf(w.points, 0);
            break;
        case NavShape::Kind::Polyline:
            w.kind = NavShape::Kind::Polyline;
            if (s.points.size() < 2) return false;
            for (Vec2 p : s.points) w.points.push_back(m.Apply(p));
            // A line has no area of its own, so without a radius it gets one from the grid: cell
            // size 0.1 gives 0.075 to each side. The box below is padded by the same amount,
            // otherwise an update would miss tiles the stroke touches.
            w.radius = s.radius > 0 ? s.radius * MaxAxisScale(m) : cellSize * 0.75f;
            w.box = BoxOf(w.points, w.radius);
            break;
    }
    // The hash covers the area, the kind and the world-space geometry, so a moved transform or a
    // changed area counts as a change even when the local shape is the same. A value that affects
    // painting must be added here, or updates will not notice it.
    std::uint64_t h = 1469598103934665603ull;
    HashBytes(h, &w.area, sizeof w.area);
    int kind = int(w.kind);
    HashBytes(h, &kind, sizeof kind);
    for (Vec2 p : w.points) {
        HashFloat(h, p.x);
        HashFloat(h, p.y);
    }
    HashFloat(h, w.center.x);
    HashFloat(h, w.center.y);
    HashFloat(h, w.radius);
    w.hash = h;
    return true;
}

// A collider's shapes in its own space, offset applied.
void ColliderShapes(const Collider2D& c, int area, std::vector<NavSourceShape>& out) {
    // The offset goes into the local points and the transform travels separately, to be applied in
    // ToWorld. A collider of none of the four types below adds nothing.
    const Affine2D m = c.transform().localToWorld();
    const Vec2 off = c.offset();
    NavSourceShape s;
    s.owner = c.InstanceId();
    if (auto* box = dynamic_cast<const BoxCollider2D*>(&c)) {
        // The rectangle is given by its lower corner: offset (1,0) and size (2,2) give {0, -1, 2,
        // 2}.
        s.shape = NavShape::Box({off.x - box->size().x / 2, off.y - box->size().y / 2, box->size().x, box->size().y}, area, m);
        out.push_back(std::move(s));
    } else if (auto* circle = dynamic_cast<const CircleCollider2D*>(&c)) {
        s.shape = NavShape::Circle(off, circle->radius(), area, m);
        out.push_back(std::move(s));
    } else if (auto* poly = dynamic_cast<const PolygonCollider2D*>(&c)) {
        // Each path is a source of its own, with its index as the part, so editing one path marks
        // only the tiles around that path. Paths of fewer than three points are dropped later by
        // ToWorld.
        for (int i = 0; i < poly->pathCount(); ++i) {
            std::vector<Vec2> pts = poly->GetPath(i);
            for (Vec2& p : pts) p += off;
            NavSourceShape part;
            part.owner = c.InstanceId();
            part.part = i;
            part.shape = NavShape::Polygon(std::move(pts), area, m);
            out.push_back(std::move(part));
        }
    } else if (auto* edge = dynamic_cast<const EdgeCollider2D*>(&c)) {
        std::vector<Vec2> pts = edge->points();
        for (Vec2& p : pts) p += off;
        s.shape.kind = NavShape::Kind::Polyline;
        s.shape.points = std::move(pts);
        // Zero makes ToWorld choose the width from the cell size.
        s.shape.radius = 0;
        s.shape.area = area;
        s.shape.toWorld = m;
        out.push_back(std::move(s));
    }
}

// A disabled modifier counts as none, so its object falls back to the plain layer, trigger and
// body rules.
const NavModifier* ModifierOf(const Component& c) {
    auto* m = c.GetComponentInParent<NavModifier>();
    return m && m->enabled() ? m : nullptr;
}

} // namespace

// Starting at 1 makes an empty path or a single corner give 0 without a special case.
float NavPath::Length() const {
    float len = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) len += Vec2::Distance(corners[i - 1], corners[i]);
    return len;
}

// A slot of -1 means the area has no filter bit yet; PrepareJob hands the bits out.
NavSurface::NavSurface() : _areaSlots(NavAreas::Count, -1) { Surfaces().push_back(this); }

NavSurface::~NavSurface() {
    auto& s = Surfaces();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The worker lambda shares ownership of the job, so the job outlives the surface; the flag
    // makes it skip the run or drop the result.
    if (_job) _job->cancelled = true;
}

const std::vector<NavSurface*>& NavSurface::All() { return Surfaces(); }

void NavSurface::OnDestroy() {
    // The job's result is dropped and nobody is called back.
    if (_job) _job->cancelled = true;
    // The callback still in flight holds its own reference and finds that _job no longer matches.
    _job.reset();
    _current.clear();
    _pending.clear();
}

int NavSurface::AddShape(NavShape shape) {
    // Ids count up and are not reused, even after ClearShapes. The id becomes the part of the
    // source identity, so a reused one would make a new shape look like an edited old one.
    int id = _nextShapeId++;
    _shapes.emplace_back(id, std::move(shape));
    return id;
}

// Replacing in place keeps the shape's position in the painting order. The mesh does not change
// until the next build or update.
bool NavSurface::SetShape(int id, NavShape shape) {
    for (auto& [i, s] : _shapes)
        if (i == id) {
            s = std::move(shape);
            return true;
        }
    return false;
}

bool NavSurface::RemoveShape(int id) {
    auto it = std::find_if(_shapes.begin(), _shapes.end(), [id](auto& p) { return p.first == id; });
    if (it == _shapes.end()) return false;
    _shapes.erase(it);
    return true;
}

void NavSurface::ClearShapes() { _shapes.clear(); }

bool NavSurface::IsBuilding() const { return _job != nullptr; }
bool NavSurface::HasData() const { return _data != nullptr; }
int NavSurface::tileCount() const { return _data ? _data->settings.TilesX() * _data->settings.TilesY() : 0; }

// Copies settings and sources into a job that can run away from the scene, assigns filter bits,
// and decides between a full build and a list of dirty tiles. It reads live components and changes
// _areaSlots, so it runs before the work is handed to the pool.
std::shared_ptr<Job> NavSurface::PrepareJob(bool full) {
    auto job = std::make_shared<Job>();
    Settings& s = job->settings;
    s.bounds = bounds;
    s.cellSize = cellSize;
    s.agentRadius = std::max(0.f, agentRadius);
    s.edgeError = std::max(0.f, edgeError);
    // With the defaults, 6.4 / 0.1 gives 64 cells per tile. A tile size of 0.5 would give 5 and is
    // raised to 8.
    s.tileCells = cellSize > 0 ? std::max(8, int(std::lround(tileSize / cellSize))) : 8;
    s.ground = groundFromBounds;
    s.groundArea = std::clamp(groundArea, 0, NavAreas::Count - 1);
    // Written as negated comparisons so that NaN fails too.
    if (!(cellSize > 0) || !(bounds.width > 0) || !(bounds.height > 0)) {
        Log::Errorf("Navigation surface \"{}\" needs a positive cell size and bounds", gameObject().Name());
        job->valid = false;
        return job;
    }

    // Sources, in painting order.
    std::vector<NavSourceShape> src;
    if (collectObjects) {
        for (Collider2D* c : World::FindObjectsOfType<Collider2D>()) {
            if (!c->enabled()) continue;
            const NavModifier* mod = ModifierOf(*c);
            if (mod && mod->ignoreFromBuild) continue;
            // Bit n of the mask stands for layer n: mask 8 accepts layer 3 only.
            const bool onLayer = (colliderLayers >> c->gameObject().layer()) & 1;
            // A modifier is an explicit opt-in, so it lifts the layer, trigger and static-body
            // conditions together.
            if (!mod && (!onLayer || c->isTrigger())) continue;
            if (!mod)
                if (Rigidbody2D* rb = c->attachedRigidbody(); rb && rb->bodyType() != RigidbodyType2D::Static) continue;
            // An overriding modifier wins, then the surface's colliderArea for a collider on the
            // mask. The Walkable case is reached only by a collider off the mask that was let in
            // by its modifier.
            const int area = mod && mod->overrideArea ? mod->area : (onLayer ? colliderArea : NavAreas::Walkable);
            ColliderShapes(*c, area, src);
        }
        for (NavSourceComponent* n : World::FindObjectsOfType<NavSourceComponent>()) {
            if (!n->enabled()) continue;
            const NavModifier* mod = ModifierOf(*n);
            if (mod && mod->ignoreFromBuild) continue;
            // Remembers where this component's shapes begin, so the override below leaves earlier
            // sources alone.
            std::size_t first = src.size();
            n->CollectNavShapes(src);
            if (mod && mod->overrideArea)
                for (std::size_t i = first; i < src.size(); ++i) src[i].shape.area = mod->area;
        }
    }
    for (auto& [id, shape] : _shapes) src.push_back({InstanceId(), id, shape});
    for (NavSourceCache* cache : Caches())
        if (cache->surface == this) cache->CollectNavShapes(src);

    job->shapes.reserve(src.size());
    auto index = std::make_shared<SourceIndex>();
    // The ground area is listed first, so on a surface's first build it gets bit 0, whether or not
    // a shape uses it.
    std::vector<int> used{s.groundArea};
    for (const NavSourceShape& one : src) {
        WorldShape w;
        // A shape with no extent stays out of the index as well. One that shrinks to nothing
        // therefore looks removed, and its old box is marked for rebuilding.
        if (!ToWorld(one, cellSize, w)) continue;
        // Negative areas get no filter bit and could not index _areaSlots.
        if (w.area >= 0) used.push_back(w.area);
        // Two shapes with one identity: keep both but let the second tell the index apart.
        auto key = std::make_pair(w.owner, w.part);
        while (index->count(key)) key.second += std::int64_t(1) << 40;
        (*index)[key] = {w.hash, w.box};
        job->shapes.push_back(std::move(w));
    }
    // Filter bits: each area keeps the bit it first got on this surface.
    int nextSlot = 0;
    // Continues one past the highest bit in use: with slots 0 and 1 taken the next is 2, and with
    // all at -1 it is 0. Keeping old bits matters because an update leaves untouched tiles as they
    // were built.
    for (int slot : _areaSlots) nextSlot = std::max(nextSlot, slot + 1);
    for (int a : used) {
        if (_areaSlots[std::size_t(a)] >= 0) continue;
        if (nextSlot >= 16) {
            Log::Warningf("Navigation surface \"{}\" uses more than 16 areas; area {} shares a filter bit",
                          gameObject().Name(), a);
            // Past 16 areas the bit is reused: area 18 shares bit 2, so a mask cannot tell it from
            // the area already there.
            _areaSlots[std::size_t(a)] = a % 16;
        } else {
            _areaSlots[std::size_t(a)] = nextSlot++;
        }
    }
    // Slot 2 becomes flag 4. An area without a slot keeps 0, which matches no bit of a filter.
    for (int a = 0; a < NavAreas::Count; ++a)
        job->areaFlags[std::size_t(a)] = _areaSlots[std::size_t(a)] >= 0 ? (unsigned short)(1u << _areaSlots[std::size_t(a)]) : 0;
    job->index = index;

    auto* old = static_cast<SourceIndex*>(_index.get());
    // Diffing needs a live mesh, the index it was built from and identical settings, since other
    // bounds or cell sizes would shift the tile grid. Failing any of these, the job builds
    // everything.
    if (!full && _data && old && _data->settings == s) {
        // Tiles touched by any source that came, went or changed, grown by the erosion reach.
        const float tw = s.TileWorld(), margin = float(s.BorderCells()) * s.cellSize;
        const int nx = s.TilesX(), ny = s.TilesY();
        std::vector<char> dirty(std::size_t(nx * ny), 0);
        auto mark = [&](const Rect& r) {
            // Clamping to the grid makes the range empty for a box wholly outside it. With
            // bounds.x -10, tiles of 6.4 and margin 0.5, a box from x -3 to -1 spans 6.5 to 9.5
            // from the edge, which is column 1 only.
            int x0 = std::max(0, int(std::floor((r.x - margin - s.bounds.x) / tw)));
            // A box that ends on a tile's edge cannot reach that tile's cell centres.
            int x1 = std::min(nx - 1, int(std::floor((r.xMax() + margin - s.bounds.x) / tw - 1e-4f)));
            int y0 = std::max(0, int(std::floor((r.y - margin - s.bounds.y) / tw)));
            int y1 = std::min(ny - 1, int(std::floor((r.yMax() + margin - s.bounds.y) / tw - 1e-4f)));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) dirty[std::size_t(y * nx + x)] = 1;
        };
        for (auto& [key, e] : *index) {
            auto it = old->find(key);
            if (it == old->end()) mark(e.box);
            else if (it->second.hash != e.hash) {
                mark(e.box);
                // The old box is needed too, or a source that moved would leave its former imprint
                // in the mesh.
                mark(it->second.box);
            }
        }
        // The loop above sees only present sources, so those that vanished are found from the old
        // index.
        for (auto& [key, e] : *old)
            if (!index->count(key)) mark(e.box);
        job->full = false;
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x)
                if (dirty[std::size_t(y * nx + x)]) job->tiles.emplace_back(x, y);
    } else {
        job->full = true;
    }
    return job;
}

Task<bool> NavSurface::BuildAsync() { return Ask(true); }
Task<bool> NavSurface::UpdateAsync() { return Ask(false); }

// Starts a job when idle; otherwise the request joins the single follow-up, because the running
// job took its snapshot before this request. On a surface being destroyed the returned task stays
// incomplete.
Task<bool> NavSurface::Ask(bool full) {
    TaskSource<bool> source;
    if (IsDestroying()) return source.task();
    if (_job) {
        _pending.push_back(source);
        // One full request is enough to make the merged follow-up full.
        _pendingFull = _pendingFull || full;
    } else {
        _current.push_back(source);
        StartJob(full);
    }
    return source.task();
}

// The worker touches only the job. The surface is reached through a Ref that is resolved in the
// posted callback, where it may turn out to be gone.
void NavSurface::StartJob(bool full) {
    auto job = PrepareJob(full);
    _job = job;
    ++_jobsStarted;
    Ref<NavSurface> self(this);
    WorkerPool::Run([job, self] {
        if (!job->cancelled) job->Run();
        MainThreadQueue::Post([job, self] {
            NavSurface* s = self.Get();
            // Comparing with _job drops a result the surface no longer waits for.
            if (!s || s->IsDestroying() || job->cancelled || s->_job != job) return;
            s->Land(job);
        });
    });
}

// Swaps in a finished job, starts the follow-up, then completes the tasks, in that order. A failed
// job leaves data, index and version as they were, so the next update still diffs against the
// sources of the live mesh.
void NavSurface::Land(const std::shared_ptr<Job>& job) {
    _job.reset();
    if (job->ok) {
        if (job->full) {
            // A full build replaces the data object, so holders of the old pointer keep the old
            // mesh. The other branch edits the shared mesh in place.
            _data = job->built;
            _lastRebuilt = _data->settings.TilesX() * _data->settings.TilesY();
        } else {
            for (TileOut& t : job->out) {
                // Detour refuses a tile at an occupied position, so the old one goes first. A tile
                // without new data just stays empty.
                if (dtTileRef ref = _data->mesh->getTileRefAt(t.tx, t.ty, 0)) _data->mesh->removeTile(ref, nullptr, nullptr);
                if (t.data) {
                    // With DT_TILE_FREE_DATA the mesh owns the buffer once addTile succeeds; on
                    // failure it is still ours and is freed here. Clearing the pointer afterwards
                    // keeps the job from referring to it in either case.
                    if (dtStatusFailed(_data->mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                        Log::Errorf("Navigation tile ({}, {}) could not be added", t.tx, t.ty);
                        dtFree(t.data);
                    }
                    t.data = nullptr;
                }
            }
            // This job may have given bits to areas the live data did not know.
            _data->areaFlags = job->areaFlags;
            _lastRebuilt = int(job->out.size());
        }
        _index = job->index;
        ++_version;
    }
    // Moved to a local first, since _current is about to hold the follow-up's tasks, which must
    // not complete with this result.
    auto done = std::move(_current);
    _current.clear();
    if (!_pending.empty()) {
        _current = std::move(_pending);
        _pending.clear();
        bool full = _pendingFull;
        _pendingFull = false;
        // The snapshot is taken now, so it includes the changes made while the last job ran.
        StartJob(full);
    }
    // Completing last means code reacting to a task sees the new mesh, and any request it makes
    // queues behind a follow-up already started.
    for (auto& d : done) d.TrySetResult(job->ok);
}

// Runs the same prepare, run and land steps without the pool. It refuses while a job is in flight,
// because Land would clear _job and that job's result would then be dropped.
bool NavSurface::RunNow(bool full) {
    if (_job) {
        Log::Warningf("Navigation surface \"{}\" is building; the immediate build was skipped", gameObject().Name());
        return false;
    }
    auto job = PrepareJob(full);
    job->Run();
    // Set aside so that Land completes no tasks on behalf of this build.
    auto keepCurrent = std::move(_current);
    _current.clear();
    Land(job);
    _current = std::move(keepCurrent);
    return job->ok;
}

bool NavSurface::BuildNow() { return RunNow(true); }
bool NavSurface::UpdateNow() { return RunNow(false); }

// Casts from the mesh point nearest to `from`. Every early return leaves the line blocked at
// `from` with fraction 0, and area stays -1 when no start polygon was found.
NavRaycastHit NavSurface::Raycast(Vec2 from, Vec2 to, int areaMask) const {
    NavRaycastHit hit;
    hit.point = from;
    hit.blocked = true;
    hit.fraction = 0;
    if (!_data) return hit;
    dtQueryFilter filter = _data->Filter(areaMask);
    dtPolyRef start = 0;
    Vec2 onMesh;
    if (!_data->Nearest(from, _data->StartExtent(), filter, start, onMesh)) return hit;
    unsigned char area = 0;
    _data->mesh->getPolyArea(start, &area);
    hit.area = FromRcArea(area);
    float s[3], e[3], normal[3] = {0, 0, 0}, t = FLT_MAX;
    ToDt(onMesh, s);
    ToDt(to, e);
    dtPolyRef path[256];
    int n = 0;
    if (dtStatusFailed(_data->query->raycast(start, s, e, &filter, &t, normal, path, &n, 256))) return hit;
    // Measured from the snapped start, where the cast begins, whereas hit.distance is measured
    // from the caller's `from`.
    const Vec2 d = to - onMesh;
    // Detour leaves t at FLT_MAX when the end is reached. Otherwise it is the fraction to the
    // wall: from (0,0) to (10,0), t = 0.25 puts the hit at (2.5,0).
    if (t > 1.f) {
        hit.blocked = false;
        hit.point = to;
        hit.fraction = 1;
        hit.normal = {};
    } else {
        hit.blocked = true;
        hit.fraction = t;
        hit.point = onMesh + d * t;
        // Detour's ground plane is x and z, so the second component comes from index 2.
        hit.normal = Vec2{normal[0], normal[2]}.Normalized();
        if (Vec2::Dot(hit.normal, d) > 0) hit.normal = -hit.normal;
    }
    hit.distance = Vec2::Distance(from, hit.point);
    return hit;
}

std::optional<NavSample> NavSurface::SamplePosition(Vec2 point, float maxDistance, int areaMask) const {
    // The negated test rejects NaN along with negative distances.
    if (!_data || !(maxDistance >= 0)) return std::nullopt;
    dtQueryFilter filter = _data->Filter(areaMask);
    dtPolyRef ref = 0;
    Vec2 onMesh;
    // A distance of 0 still needs a search area with some size, so it looks within 0.001; the
    // check below then accepts a point at most 0.0001 away.
    if (!_data->Nearest(point, std::max(maxDistance, 1e-3f), filter, ref, onMesh)) return std::nullopt;
    float dist = Vec2::Distance(point, onMesh);
    if (dist > maxDistance + 1e-4f) return std::nullopt;
    unsigned char area = 0;
    _data->mesh->getPolyArea(ref, &area);
    return NavSample{onMesh, dist, FromRcArea(area)};
}

// The output is reset first, so each false return leaves no corners and status Invalid. A partial
// path returns true, and callers must read the status to tell it apart.
bool NavSurface::CalculatePath(Vec2 from, Vec2 to, int areaMask, NavPath& path) const {
    path.corners.clear();
    path.status = NavPath::Status::Invalid;
    if (!_data) return false;
    dtQueryFilter filter = _data->Filter(areaMask);
    std::vector<dtPolyRef> polys;
    Vec2 s, e;
    bool partial = false;
    if (!_data->FindPath(from, to, filter, polys, s, e, partial)) return false;
    _data->StraightPath(s, e, polys, path.corners);
    if (path.corners.empty()) return false;
    path.status = partial ? NavPath::Status::Partial : NavPath::Status::Complete;
    return true;
}

std::vector<NavPolygon> NavSurface::Polygons() const {
    std::vector<NavPolygon> out;
    if (!_data) return out;
    const dtNavMesh& mesh = *_data->mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // Tile slots that are free have no header.
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            NavPolygon np;
            np.area = FromRcArea(poly.getArea());
            // Vertices are packed as three floats, so index 5 starts at float 15.
            for (int v = 0; v < poly.vertCount; ++v) np.points.push_back(FromDt(&tile->verts[poly.verts[v] * 3]));
            out.push_back(std::move(np));
        }
    }
    return out;
}

// --- NavMesh ---

NavRaycastHit NavMesh::Raycast(Vec2 from, Vec2 to, int areaMask) {
    NavRaycastHit first;
    bool any = false;
    for (NavSurface* s : NavSurface::All()) {
        if (!s->HasData() || !s->isActiveAndEnabled()) continue;
        NavRaycastHit h = s->Raycast(from, to, areaMask);
        if (h.area >= 0) return h;  // the surface the line starts on answers
        // Keeps the first miss as the answer in case the line starts on no surface.
        if (!any) first = h, any = true;
    }
    if (!any) {
        first.blocked = true;
        first.point = from;
        first.fraction = 0;
    }
    return first;
}

std::optional<NavSample> NavMesh::SamplePosition(Vec2 point, float maxDistance, int areaMask) {
    std::optional<NavSample> best;
    for (NavSurface* s : NavSurface::All()) {
        if (!s->HasData() || !s->isActiveAndEnabled()) continue;
        auto h = s->SamplePosition(point, maxDistance, areaMask);
        // The strict comparison lets the surface created earlier win a tie.
        if (h && (!best || h->distance < best->distance)) best = h;
    }
    return best;
}

// Surfaces are tried in creation order, and a partial path counts as an answer, so a later surface
// is asked only when the earlier ones find no path at all.
bool NavMesh::CalculatePath(Vec2 from, Vec2 to, int areaMask, NavPath& path) {
    for (NavSurface* s : NavSurface::All())
        if (s->HasData() && s->isActiveAndEnabled() && s->CalculatePath(from, to, areaMask, path)) return true;
    path = {};
    return false;
}

// --- NavSourceCache ---

NavSourceCache::NavSourceCache() { Caches().push_back(this); }

NavSourceCache::~NavSourceCache() {
    auto& c = Caches();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

const std::vector<NavSourceCache*>& NavSourceCache::All() { return Caches(); }

// Replaces any shape under the same key and raises the flag even when the new shape is equal. All
// null keys share entry 0.
void NavSourceCache::Add(const Object* key, NavShape shape) {
    _sources[Key(key)] = std::move(shape);
    _changed = true;
}

bool NavSourceCache::Remove(const Object* key) {
    if (!_sources.erase(Key(key))) return false;
    _changed = true;
    return true;
}

void NavSourceCache::Clear() {
    // Clearing an empty cache is no change, so no update is asked for.
    if (_sources.empty()) return;
    _sources.clear();
    _changed = true;
}

Task<bool> NavSourceCache::UpdateNavMesh() {
    // Lowered before the request, so an Add or Remove made while the job runs raises it again for
    // the next update.
    _changed = false;
    if (NavSurface* s = surface.Get()) return s->UpdateAsync();
    return Task<bool>::FromResult(false);
}

void NavSourceCache::CollectNavShapes(std::vector<NavSourceShape>& out) const {
    // The key serves as the owner with part 0, which gives each entry a stable identity between
    // updates.
    for (auto& [key, shape] : _sources) out.push_back({key, 0, shape});
}

} // namespace engine
