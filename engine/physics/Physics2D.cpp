/*
 * Answers ray, circle and overlap queries against the Box2D world and changes the settings held by
 * PhysicsWorld. A query first syncs the world, takes candidate fixtures from Box2D, filters them
 * by layer and trigger option, and tests the exact shape. Results are gathered in a map keyed by
 * physicsId, so a collider made of several fixtures appears once and the order is the same on each
 * run. The single, span and All forms of a query share one helper and differ only in how much of
 * its list they return. Changes to collision filtering refilter the colliders they concern.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

namespace {

// Rays without a length stop here.
constexpr float RayLimit = 100000.f;

PhysicsWorld& PW() { return PhysicsWorld::Get(); }

// An explicit choice in the query wins; only Setting falls through to the world's own flag.
bool HitsTriggers(const QueryOptions& o) {
    switch (o.triggers) {
    case QueryOptions::Triggers::Report: return true;
    case QueryOptions::Triggers::Ignore: return false;
    case QueryOptions::Triggers::Setting: break;
    }
    return PW().queriesHitTriggers;
}

// The layer comes from the collider's physics state, not from its object. The mask is shifted as
// unsigned so that bit 31 works like the others: mask -1 accepts layers 0 to 31.
bool Accept(const Collider2D* c, int mask, bool triggers) {
    if (!c) return false;
    if (!triggers && c->isTrigger()) return false;
    return (unsigned(mask) >> unsigned(Access::State(*c).layer)) & 1u;
}

class Collect : public b2QueryCallback {
public:
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        // Returning true keeps the query going; false would end it at the first fixture.
        return true;
    }
};

// Only a coarse pass: Box2D compares the bounding boxes of its tree, which are a little larger
// than the shapes. Callers must still test the exact shape, and must expect several fixtures of
// the same collider.
std::vector<b2Fixture*> QueryBox(Vec2 lo, Vec2 hi) {
    Collect q;
    b2AABB box;
    box.lowerBound = ToB2(lo);
    box.upperBound = ToB2(hi);
    PW().world().QueryAABB(&q, box);
    // found is a member of q, not a local variable, so without the move the vector would be
    // copied.
    return std::move(q.found);
}

// The collider must not be null, so callers run Accept first. The fraction is relative to the
// clamped length: 0.25 of a cast of length 8 gives distance 2. The centroid starts as the hit
// point, which is right for rays; CastCircle replaces it.
RaycastHit2D MakeHit(Collider2D* c, Vec2 point, Vec2 normal, float fraction, float length) {
    RaycastHit2D h;
    h.collider = c;
    h.rigidbody = Access::State(*c).attachedTo;
    h.point = point;
    h.normal = normal;
    h.centroid = point;
    h.fraction = fraction;
    h.distance = fraction * length;
    return h;
}

std::vector<RaycastHit2D> Sorted(std::map<unsigned long long, RaycastHit2D>& best) {
    std::vector<RaycastHit2D> out;
    out.reserve(best.size());
    for (auto& [id, h] : best) out.push_back(h);
    // The map yields hits in creation order and the sort is stable, so colliders hit at the same
    // fraction stay in that order. A plain sort could swap them.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    return out;
}

// Keeps the nearest hit per collider. If two parts of one polygon are hit at 0.6 and then 0.3, the
// entry ends at 0.3; an equal fraction leaves the first hit in place.
void Keep(std::map<unsigned long long, RaycastHit2D>& best, const RaycastHit2D& h) {
    auto [it, fresh] = best.try_emplace(h.collider->physicsId(), h);
    if (!fresh && h.fraction < it->second.fraction) it->second = h;
}

// Colliders that contain `p`, for the start-inside option.
void StartInside(Vec2 p, Vec2 dir, int mask, bool triggers, float length, std::map<unsigned long long, RaycastHit2D>& best) {
    for (b2Fixture* f : QueryBox(p, p)) {
        Collider2D* c = ColliderOf(f);
        if (!Accept(c, mask, triggers) || !f->TestPoint(ToB2(p))) continue;
        RaycastHit2D h = MakeHit(c, p, -dir, 0, length);
        // Overwrites whatever the ray found for this collider, since fraction 0 cannot be beaten.
        best[c->physicsId()] = h;
    }
}

// Hits are collected for the whole length, not just the first, because Box2D reports fixtures in
// no particular order and the callers may want all of them.
std::vector<RaycastHit2D> CastRay(Vec2 origin, Vec2 direction, float distance, int mask, const QueryOptions& o) {
    PW().Sync();
    const bool triggers = HitsTriggers(o);
    Vec2 d = direction.Normalized();
    // Infinity and NaN both become RayLimit, and a negative distance becomes 0. Fractions of an
    // endless ray are thus parts of 100000: a hit 5 units away has fraction 0.00005.
    float length = std::isfinite(distance) ? std::max(0.f, distance) : RayLimit;
    std::map<unsigned long long, RaycastHit2D> best;
    // Box2D asserts on a ray of zero length, so a zero direction or distance skips the cast. The
    // start-inside test below still runs.
    if (d.SqrLength() > 0 && length > 0) {
        struct Ray : b2RayCastCallback {
            int mask;
            bool triggers;
            float length;
            std::map<unsigned long long, RaycastHit2D>* best;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
                Collider2D* c = ColliderOf(f);
                // To Box2D, -1 means ignore this fixture and carry on as if it had not been hit.
                if (!Accept(c, mask, triggers)) return -1.f;
                Keep(*best, MakeHit(c, FromB2(point), FromB2(normal), fraction, length));
                // Returning 1 leaves the ray unclipped so that farther colliders are reported too.
                // Returning the fraction would cut the ray at this hit and lose those behind it.
                return 1.f;
            }
        } ray;
        ray.mask = mask;
        ray.triggers = triggers;
        ray.length = length;
        ray.best = &best;
        PW().world().RayCast(&ray, ToB2(origin), ToB2(origin + d * length));
    }
    if (o.startInColliders) StartInside(origin, d, mask, triggers, length, best);
    return Sorted(best);
}

// Finds candidates in the box around the whole sweep, then sweeps the circle against each one.
// Shapes touching the circle at its start are handled apart, because they have no meaningful entry
// point.
std::vector<RaycastHit2D> CastCircle(Vec2 origin, float radius, Vec2 direction, float distance, int mask,
                                     const QueryOptions& o) {
    PW().Sync();
    const bool triggers = HitsTriggers(o);
    radius = std::max(0.f, radius);
    Vec2 d = direction.Normalized();
    float length = std::isfinite(distance) ? std::max(0.f, distance) : RayLimit;
    // Without a direction there is no sweep; only colliders at the start can be reported, and only
    // with startInColliders.
    if (d.SqrLength() == 0) length = 0;
    Vec2 end = origin + d * length;
    // The box covers the circle at both ends. Origin (0, 0), radius 1 and a move of 10 along x
    // give (-1, -1) to (11, 1).
    Vec2 lo{std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius};
    Vec2 hi{std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius};
    b2Vec2 centre = ToB2(origin);
    b2DistanceProxy circle;
    // The proxy keeps a pointer to the point instead of a copy, so centre must outlive it.
    circle.Set(&centre, 1, radius);
    b2Transform identity;
    identity.SetIdentity();
    std::map<unsigned long long, RaycastHit2D> best;
    for (b2Fixture* f : QueryBox(lo, hi)) {
        Collider2D* c = ColliderOf(f);
        if (!Accept(c, mask, triggers)) continue;
        b2DistanceProxy shape;
        MakeProxy(f, shape);
        const b2Transform& xf = f->GetBody()->GetTransform();
        // The small tolerance absorbs rounding, so shapes that just touch count as overlapping.
        // Overlapping uses the same limit.
        if (ProxyDistance(circle, identity, shape, xf) <= 10 * b2_epsilon) {
            if (o.startInColliders) {
                RaycastHit2D h = MakeHit(c, origin, -d, 0, length);
                Keep(best, h);
            }
            continue;  // a shape the circle starts in is not hit on the way out
        }
        if (length <= 0) continue;
        b2Vec2 zero(0, 0);
        b2DistanceProxy moving;
        // The moving circle sits at its local origin and transformB places it at the start. Giving
        // the proxy the world centre as well would apply the offset twice.
        moving.Set(&zero, 1, radius);
        b2ShapeCastInput in;
        in.proxyA = shape;
        in.proxyB = moving;
        in.transformA = xf;
        in.transformB.Set(centre, 0);
        in.translationB = ToB2(d * length);
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &in)) continue;
        Vec2 n = FromB2(out.normal);
        // The normal must face back against the motion: for a cast along (1, 0), a normal of (1,
        // 0) is turned into (-1, 0).
        if (Vec2::Dot(n, d) > 0) n = -n;
        RaycastHit2D h = MakeHit(c, FromB2(out.point), n.Normalized(), out.lambda, length);
        // Where the circle's centre is at contact, while point lies on the surface. With radius 1,
        // length 10 and a wall at x = 5, the fraction is about 0.4, the centre about (4, 0) and
        // the point about (5, 0).
        h.centroid = origin + d * (length * out.lambda);
        Keep(best, h);
    }
    return Sorted(best);
}

// Colliders overlapping a query shape, in creation order.
std::vector<Collider2D*> Overlapping(const b2DistanceProxy* shape, Vec2 point, Vec2 lo, Vec2 hi, int mask,
                                     const QueryOptions& o) {
    PW().Sync();
    const bool triggers = HitsTriggers(o);
    b2Transform identity;
    identity.SetIdentity();
    std::map<unsigned long long, Collider2D*> found;
    for (b2Fixture* f : QueryBox(lo, hi)) {
        Collider2D* c = ColliderOf(f);
        // Once one fixture of a collider has hit, its others need no test.
        if (!Accept(c, mask, triggers) || found.contains(c->physicsId())) continue;
        bool hit;
        // A null shape means a point query, which asks the fixture whether it contains the point.
        // Otherwise the distance between the two shapes decides.
        if (!shape) {
            hit = f->TestPoint(ToB2(point));
        } else {
            b2DistanceProxy other;
            MakeProxy(f, other);
            hit = ProxyDistance(*shape, identity, other, f->GetBody()->GetTransform()) <= 10 * b2_epsilon;
        }
        if (hit) found[c->physicsId()] = c;
    }
    std::vector<Collider2D*> out;
    out.reserve(found.size());
    for (auto& [id, c] : found) out.push_back(c);
    return out;
}

std::vector<Collider2D*> PointAll(Vec2 p, int mask, const QueryOptions& o) {
    return Overlapping(nullptr, p, p, p, mask, o);
}

std::vector<Collider2D*> CircleAll(Vec2 c, float r, int mask, const QueryOptions& o) {
    r = std::max(0.f, r);
    b2Vec2 centre = ToB2(c);
    b2DistanceProxy proxy;
    proxy.Set(&centre, 1, r);
    return Overlapping(&proxy, c, c - Vec2{r, r}, c + Vec2{r, r}, mask, o);
}

std::vector<Collider2D*> BoxAll(Vec2 c, Vec2 size, float angle, int mask, const QueryOptions& o) {
    // A negative size gives the same box as a positive one.
    Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    b2Vec2 corners[4];
    const Vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    // Starting from inverted infinities lets the first corner set both bounds. A 2 by 2 box turned
    // by 45 degrees ends with bounds about 1.41 from its centre on each axis, so the unturned half
    // size of 1 would miss candidates.
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (int i = 0; i < 4; ++i) {
        Vec2 w = c + MathUtil::Rotate(local[i], angle);
        corners[i] = ToB2(w);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    b2DistanceProxy proxy;
    // The proxy points into corners, which therefore has to stay alive until Overlapping returns.
    proxy.Set(corners, 4, 0);
    return Overlapping(&proxy, c, lo, hi, mask, o);
}

template <class T>
int Fill(const std::vector<T>& all, std::span<T> results) {
    // Results beyond the span are dropped from the end, so casts keep the nearest hits and
    // overlaps the colliders made first. An empty span returns 0.
    std::size_t n = std::min(all.size(), results.size());
    std::copy_n(all.begin(), n, results.begin());
    return int(n);
}

} // namespace

Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

Vec2 Physics2D::gravity() { return PW().gravity; }
void Physics2D::SetGravity(Vec2 g) {
    PW().gravity = g;
    // Resting bodies must feel the new pull.
    for (b2Body* b = PW().world().GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}
bool Physics2D::queriesHitTriggers() { return PW().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool hit) { PW().queriesHitTriggers = hit; }
bool Physics2D::callbacksOnDisable() { return PW().callbacksOnDisable; }
void Physics2D::SetCallbacksOnDisable(bool on) { PW().callbacksOnDisable = on; }
bool Physics2D::autoSimulation() { return PW().autoSimulation; }
void Physics2D::SetAutoSimulation(bool on) { PW().autoSimulation = on; }
int Physics2D::velocityIterations() { return PW().velocityIterations; }
int Physics2D::positionIterations() { return PW().positionIterations; }
void Physics2D::SetIterations(int velocity, int position) {
    // At least one iteration of each kind is kept, so zero or negative values become 1.
    PW().velocityIterations = std::max(1, velocity);
    PW().positionIterations = std::max(1, position);
}

// A set bit means the two layers collide, so ignoring clears it. Both rows are written to keep the
// matrix symmetric: ignoring 2 and 5 clears bit 5 of row 2 and bit 2 of row 5. Indices outside 0
// to 31 change nothing.
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    auto& m = PW().layerMatrix;
    auto set = [&](int row, int col) {
        unsigned bits = unsigned(m[row]);
        bits = ignore ? bits & ~(1u << unsigned(col)) : bits | (1u << unsigned(col));
        m[row] = int(bits);
    };
    set(a, b);
    set(b, a);
    // Runs after both rows are written, so refiltering sees the finished matrix. Only colliders on
    // one of the two layers can be affected.
    for (Collider2D* c : PW().colliders()) {
        int l = Access::State(*c).layer;
        if (l == a || l == b) PW().Refilter(*c);
    }
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return !((unsigned(PW().layerMatrix[a]) >> unsigned(b)) & 1u);
}

int Physics2D::GetLayerCollisionMask(int layer) {
    if (layer < 0 || layer >= 32) return 0;
    return PW().layerMatrix[layer];
}

void Physics2D::SetLayerCollisionMask(int layer, int mask) {
    if (layer < 0 || layer >= 32) return;
    // Going through IgnoreLayerCollision updates the other layers' rows as well. Mask 5 for layer
    // 3 lets it collide with layers 0 and 2 only, and clears bit 3 in the remaining rows.
    for (int other = 0; other < 32; ++other) IgnoreLayerCollision(layer, other, !((unsigned(mask) >> unsigned(other)) & 1u));
}

void Physics2D::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    if (&a == &b) return;
    auto ia = a.physicsId(), ib = b.physicsId();
    // The smaller id goes first, so (a, b) and (b, a) name the same entry. GetIgnoreCollision
    // orders its pair the same way and would miss entries otherwise.
    if (ia > ib) std::swap(ia, ib);
    if (ignore) PW().ignoredPairs.insert({ia, ib});
    else PW().ignoredPairs.erase({ia, ib});
    PW().Refilter(a);
    PW().Refilter(b);
}

bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
    auto ia = a.physicsId(), ib = b.physicsId();
    if (ia > ib) std::swap(ia, ib);
    return PW().ignoredPairs.contains({ia, ib});
}

void Physics2D::Simulate(float dt) { PW().Step(dt); }
void Physics2D::SyncTransforms() { PW().Sync(); }

void Physics2D::ResetSettings() {
    auto& pw = PW();
    pw.gravity = {0, -9.81f};
    pw.queriesHitTriggers = true;
    pw.callbacksOnDisable = true;
    pw.autoSimulation = true;
    pw.velocityIterations = 8;
    pw.positionIterations = 3;
    // All bits set: every layer collides with every other. Pairs ignored through IgnoreCollision
    // are not touched here.
    for (int& m : pw.layerMatrix) m = -1;
    pw.RefilterAll();
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask, QueryOptions options) {
    auto hits = CastRay(origin, direction, distance, layerMask, options);
    // The list is sorted, so the front is the nearest hit. A miss gives a default hit, which tests
    // as false.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                                QueryOptions options) {
    return CastRay(origin, direction, distance, layerMask, options);
}

int Physics2D::Raycast(Vec2 origin, Vec2 direction, std::span<RaycastHit2D> results, float distance, int layerMask,
                       QueryOptions options) {
    return Fill(CastRay(origin, direction, distance, layerMask, options), results);
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, int layerMask,
                                   QueryOptions options) {
    auto hits = CastCircle(origin, radius, direction, distance, layerMask, options);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                   int layerMask, QueryOptions options) {
    return CastCircle(origin, radius, direction, distance, layerMask, options);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask, QueryOptions options) {
    auto all = PointAll(point, layerMask, options);
    return all.empty() ? nullptr : all.front();
}

int Physics2D::OverlapPoint(Vec2 point, std::span<Collider2D*> results, int layerMask, QueryOptions options) {
    return Fill(PointAll(point, layerMask, options), results);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask, QueryOptions options) {
    return PointAll(point, layerMask, options);
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, int layerMask, QueryOptions options) {
    auto all = CircleAll(center, radius, layerMask, options);
    return all.empty() ? nullptr : all.front();
}

int Physics2D::OverlapCircle(Vec2 center, float radius, std::span<Collider2D*> results, int layerMask,
                             QueryOptions options) {
    return Fill(CircleAll(center, radius, layerMask, options), results);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int layerMask, QueryOptions options) {
    return CircleAll(center, radius, layerMask, options);
}

Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angle, int layerMask, QueryOptions options) {
    auto all = BoxAll(center, size, angle, layerMask, options);
    return all.empty() ? nullptr : all.front();
}

int Physics2D::OverlapBox(Vec2 center, Vec2 size, float angle, std::span<Collider2D*> results, int layerMask,
                          QueryOptions options) {
    return Fill(BoxAll(center, size, angle, layerMask, options), results);
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angle, int layerMask,
                                                  QueryOptions options) {
    return BoxAll(center, size, angle, layerMask, options);
}

Vec2 Physics2D::ClosestPoint(Vec2 point, const Collider2D& collider) { return collider.ClosestPoint(point); }

// The previous state is read in the initializer list, before the body changes the matrix. Scopes
// on the same pair must end in reverse order of creation, or an older one restores its state too
// early.
ScopedLayerCollision::ScopedLayerCollision(int layer1, int layer2, bool ignore)
    : _a(layer1), _b(layer2), _previous(Physics2D::GetIgnoreLayerCollision(layer1, layer2)) {
    Physics2D::IgnoreLayerCollision(layer1, layer2, ignore);
}

ScopedLayerCollision::~ScopedLayerCollision() { Physics2D::IgnoreLayerCollision(_a, _b, _previous); }

} // namespace engine
