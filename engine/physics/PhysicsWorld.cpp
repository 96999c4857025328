/*
 * Keeps a Box2D world in agreement with the game's transforms and turns its contacts into enter,
 * stay and exit callbacks. Sync carries moved transforms, layer changes and pending builds into
 * Box2D; Step calls it first, then runs the solver, writes poses back to the transforms and
 * collects the touching pairs. Pairs live in maps sorted by collider ids, so walking the last
 * step's map beside the new one yields the callbacks. Colliders and bodies are held by raw pointer
 * and have to be removed before they are destroyed. Changes made between steps raise flags such as
 * _worldTouched, which decide what the next step may skip.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"

namespace engine::physics_detail {
namespace {

// The values index the columns of kHooks in HookOf, so the order here and there must agree.
enum DeliverPhase { Enter, Stay, Exit };

// Object layers outside 0..31 (a misspelt name gives -1) count as "Default".
int LayerOf(const Collider2D& c) {
    // The result can be used as a shift count and as an index into layerMatrix: 31 stays 31, while
    // 32 and -1 both become 0.
    int layer = c.gameObject().layer();
    if (layer >= 0 && layer < 32) return layer;
    // One counter serves all objects, so a scene full of wrong layers logs eight lines and then
    // falls silent.
    static int warned = 0;
    if (warned++ < 8) Log::Warningf("Object \"{}\" is on layer {}, outside 0..31; treated as Default", c.gameObject().Name(), layer);
    return 0;
}

// Scale is left out because a Box2D body has only position and rotation. What is left over, the
// scale included, ends up in a collider's rel and is baked into its shapes.
Affine2D BodyFrame(const Transform& t) {
    return Affine2D::TRS(t.position().xy(), t.rotationZ(), {1, 1});
}

// The tolerance absorbs rounding: rel is computed anew whenever a collider's transform changes,
// and an exact comparison would rebuild fixtures for a body that merely moved.
bool Near(const Affine2D& x, const Affine2D& y) {
    const float e = 1e-5f;
    return std::fabs(x.a - y.a) < e && std::fabs(x.b - y.b) < e && std::fabs(x.c - y.c) < e &&
           std::fabs(x.d - y.d) < e && std::fabs(x.tx - y.tx) < e && std::fabs(x.ty - y.ty) < e;
}

// Positive for counter-clockwise outlines. The unit square (0,0) (1,0) (1,1) (0,1) sums the
// crosses 0 + 1 + 1 + 0 = 2 and gives 1; listed backwards it gives -1, which is how Build spots an
// outline to reverse.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) a += Vec2::Cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

// Expects counter-clockwise order, where a right turn means a dent. The small negative limit lets
// flat corners and rounding pass as convex.
bool IsConvex(const std::vector<Vec2>& p) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 e0 = p[(i + 1) % n] - p[i], e1 = p[(i + 2) % n] - p[(i + 1) % n];
        if (Vec2::Cross(e0, e1) < -1e-7f) return false;
    }
    return true;
}

// Ear clipping of a counter-clockwise simple polygon.
std::vector<std::vector<Vec2>> Triangulate(std::vector<Vec2> p) {
    std::vector<std::vector<Vec2>> out;
    // Points on the triangle's border count as inside, so a vertex that touches a candidate ear
    // blocks it and no cut runs through another corner.
    auto inside = [](Vec2 a, Vec2 b, Vec2 c, Vec2 q) {
        return Vec2::Cross(b - a, q - a) >= 0 && Vec2::Cross(c - b, q - b) >= 0 && Vec2::Cross(a - c, q - c) >= 0;
    };
    // A pass either removes one vertex or leaves the loop, so this limit is a backstop. A square
    // needs one pass: one corner is cut off and the remaining three points form the second
    // triangle.
    int guard = int(p.size() * p.size()) + 8;
    while (p.size() > 3 && guard-- > 0) {
        const std::size_t n = p.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n; ++i) {
            Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            if (Vec2::Cross(b - a, c - b) <= 0) continue;  // reflex or flat corner
            bool ear = true;
            for (std::size_t j = 0; j < n && ear; ++j) {
                // The ear's own corners lie on its border and would block it.
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                if (inside(a, b, c, p[j])) ear = false;
            }
            if (!ear) continue;
            out.push_back({a, b, c});
            // Dropping the tip b joins a and c directly, which is the outline of what remains; the
            // search then starts over because the indices have shifted.
            p.erase(p.begin() + std::ptrdiff_t(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: keep what was cut
    }
    // When no ear was found, more than three points are left and that rest is not emitted.
    if (p.size() == 3) out.push_back(p);
    return out;
}

// Box2D welds vertices closer than half a linear slop; such parts would be rejected.
bool UsablePolygon(const std::vector<Vec2>& p) {
    // The vertex limit matches the fixed array that Build copies a part into, so this test has to
    // come before the copy.
    if (p.size() < 3 || p.size() > std::size_t(b2_maxPolygonVertices)) return false;
    // Catches slivers whose corners are far apart but nearly on one line; the edge test below
    // would let those through.
    if (std::fabs(SignedArea(p)) < b2_linearSlop * b2_linearSlop) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
        if ((p[(i + 1) % p.size()] - p[i]).SqrLength() < b2_linearSlop * b2_linearSlop) return false;
    return true;
}

// Gathers what a box query reports. Box2D compares padded tree boxes, so the result is a list of
// candidates and may hold fixtures that do not touch. The list is not emptied here; callers clear
// it before they query.
class Collect : public b2QueryCallback {
public:
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        // True tells Box2D to go on with the query; false would stop at the first fixture.
        return true;
    }
};

// Runs Box2D's narrow phase by hand for pairs its own step ignores, since it makes no contact
// between two bodies of which neither is dynamic. On success wm's normal points from fa to fb, or
// from fb to fa when swapped is set. Two edges match no branch below and count as not touching.
bool CollideFixtures(b2Fixture* fa, b2Fixture* fb, b2WorldManifold& wm, int& count, bool& swapped) {
    b2Shape* sa = fa->GetShape();
    b2Shape* sb = fb->GetShape();
    swapped = false;
    auto rank = [](b2Shape::Type t) { return t == b2Shape::e_edge ? 0 : t == b2Shape::e_polygon ? 1 : 2; };
    // Box2D's collide functions take the edge first, then the polygon, then the circle.
    if (rank(sa->GetType()) > rank(sb->GetType())) {
        std::swap(fa, fb);
        std::swap(sa, sb);
        swapped = true;
    }
    const b2Transform& xa = fa->GetBody()->GetTransform();
    const b2Transform& xb = fb->GetBody()->GetTransform();
    b2Manifold m;
    // Has to be set here: for a pair of edges no collide function runs to fill it in.
    m.pointCount = 0;
    auto ta = sa->GetType(), tb = sb->GetType();
    if (ta == b2Shape::e_circle && tb == b2Shape::e_circle)
        b2CollideCircles(&m, static_cast<b2CircleShape*>(sa), xa, static_cast<b2CircleShape*>(sb), xb);
    else if (ta == b2Shape::e_polygon && tb == b2Shape::e_circle)
        b2CollidePolygonAndCircle(&m, static_cast<b2PolygonShape*>(sa), xa, static_cast<b2CircleShape*>(sb), xb);
    else if (ta == b2Shape::e_polygon && tb == b2Shape::e_polygon)
        b2CollidePolygons(&m, static_cast<b2PolygonShape*>(sa), xa, static_cast<b2PolygonShape*>(sb), xb);
    else if (ta == b2Shape::e_edge && tb == b2Shape::e_circle)
        b2CollideEdgeAndCircle(&m, static_cast<b2EdgeShape*>(sa), xa, static_cast<b2CircleShape*>(sb), xb);
    else if (ta == b2Shape::e_edge && tb == b2Shape::e_polygon)
        b2CollideEdgeAndPolygon(&m, static_cast<b2EdgeShape*>(sa), xa, static_cast<b2PolygonShape*>(sb), xb);
    count = m.pointCount;
    if (count == 0) return false;
    // Turns the local manifold into world points, a normal and separations. Shapes, transforms and
    // radii must be passed in the swapped order, the one the manifold was made in.
    wm.Initialize(&m, xa, sa->m_radius, xb, sb->m_radius);
    return true;
}

} // namespace

b2Transform ToB2(const BodyState& b) { return b.body->GetTransform(); }

// Reads back the pointer that Build stores in each fixture's user data. The cast is there because
// Box2D's accessor is not const. Null comes back for a null fixture or one without a pointer.
Collider2D* ColliderOf(const b2Fixture* f) {
    return f ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}

// Two colliders in a pair's order: the lower physics id first.
struct Ordered {
    Collider2D* first;
    Collider2D* second;
    bool flipped;  // the second of (a, b) came first
    PairKey key;
};

// Makes a pair look the same whichever side reports it: ids 7 and 3 give first = 3, second = 7 and
// flipped = true. The trigger flag is part of the key, so two colliders can have a trigger record
// and a collision record side by side.
Ordered Order(Collider2D* a, Collider2D* b, bool trigger) {
    const bool flip = a->physicsId() > b->physicsId();
    Collider2D* first = flip ? b : a;
    Collider2D* second = flip ? a : b;
    return {first, second, flip, PairKey{first->physicsId(), second->physicsId(), trigger}};
}

// Drops the thin skin Box2D puts around polygons and edges, so distances are measured to the real
// outline; a circle's radius is its shape and stays. Child 0 is enough because Build makes
// circles, polygons and single edges. The proxy points into the shape, which must outlive it.
void MakeProxy(const b2Fixture* f, b2DistanceProxy& proxy) {
    const b2Shape* shape = const_cast<b2Fixture*>(f)->GetShape();
    proxy.Set(shape, 0);
    if (shape->GetType() != b2Shape::e_circle) proxy.m_radius = 0;
}

// Gives the gap between two proxies and 0 when they overlap. Circles of radius 1 with centres 3
// apart give 1; at 1.5 apart they give 0.
float ProxyDistance(const b2DistanceProxy& a, const b2Transform& xa, const b2DistanceProxy& b, const b2Transform& xb,
                    b2Vec2* pointOnB) {
    b2DistanceInput in;
    in.proxyA = a;
    in.proxyB = b;
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = true;
    b2SimplexCache cache;
    // An empty cache makes Box2D start from scratch; without this line it would read an
    // uninitialised simplex.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    if (pointOnB) *pointOnB = out.pointB;
    return out.distance;
}

// The first call also registers the step and reset hooks, through the constructor.
PhysicsWorld& PhysicsWorld::Get() {
    // Never freed: components may outlive static destruction at exit.
    static PhysicsWorld* w = new PhysicsWorld();
    return *w;
}

PhysicsWorld::PhysicsWorld() {
    // -1 has all 32 bits set, so at first every layer collides with every other.
    for (int& m : layerMatrix) m = -1;
    _world = std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y));
    // Routes Box2D's pair filtering to ShouldCollide below. The filter belongs to the b2World, so
    // Reset has to install it again on the new one.
    _world->SetContactFilter(this);
    // The hook may capture this because the instance is never freed. The flag is read at call
    // time, so automatic stepping can be switched on and off while running.
    World::AddHook(Phase::PhysicsStep, [this] {
        if (autoSimulation) Step(Time::fixedDeltaTime());
    });
    World::AddHook(Phase::Reset, [this] { Reset(); });
}

float PhysicsWorld::stepTime() const { return Time::fixedDeltaTime(); }

// Returns everything to the state at start-up and sends no exit callbacks. Components are left
// unregistered and must be added again to take part. The states drop their Box2D pointers without
// destroying anything one by one, because replacing the b2World below frees its bodies and
// fixtures together.
void PhysicsWorld::Reset() {
    for (Collider2D* c : _colliders) {
        auto& s = Access::State(*c);
        s.fixtures.clear();
        s.ownBody.reset();
        s.body = nullptr;
        s.attachedTo = nullptr;
        s.registered = false;
        s.needsBuild = true;
    }
    for (Rigidbody2D* r : _bodies) {
        auto& s = Access::State(*r);
        s.body = nullptr;
        s.colliders.clear();
    }
    _colliders.clear();
    _bodies.clear();
    _movedOwnBodies.clear();
    _overlapColliders.clear();
    _rolesChanged = true;
    // Forgotten pairs get no Exit, and what touches after the reset gets a new Enter.
    _active.clear();
    _current.clear();
    _spare.clear();
    _exits.clear();
    ignoredPairs.clear();
    _world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    _world->SetContactFilter(this);
    _nextId = 1;
    _attachDirty = false;
    _buildPending = false;
    _worldTouched = true;
    // Step refuses a length of zero, so 0 equals no real step and the first one after a reset is
    // sure to run the solver.
    _lastStepDt = 0;
    gravity = {0, -9.81f};
    queriesHitTriggers = true;
    callbacksOnDisable = true;
    autoSimulation = true;
    velocityIterations = 8;
    positionIterations = 3;
    for (int& m : layerMatrix) m = -1;
}

// Registration

void PhysicsWorld::AddCollider(Collider2D& c) {
    // Only registers the collider; its fixtures are made by the next Sync. A second call does
    // nothing.
    auto& s = Access::State(c);
    if (s.registered) return;
    s.registered = true;
    s.needsBuild = true;
    _buildPending = true;
    // The list stays sorted by id whatever order colliders are enabled in, and this search relies
    // on it.
    auto at = std::lower_bound(_colliders.begin(), _colliders.end(), c.physicsId(),
                               [](const Collider2D* x, unsigned long long id) { return x->physicsId() < id; });
    _colliders.insert(at, &c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    auto& s = Access::State(c);
    if (!s.registered) return;
    // Comes first because the Exit callbacks find their receivers through attachedTo, which
    // DestroyFixtures clears.
    EndContactsOf(c);
    DestroyFixtures(c);
    s.registered = false;
    std::erase(_colliders, &c);
}

// Takes a collider back to its unbuilt state but leaves it in _colliders, so the next Sync builds
// it again. Both removal and rebuilding go through here.
void PhysicsWorld::DestroyFixtures(Collider2D& c) {
    auto& s = Access::State(c);
    if (s.body && s.body->body)
        for (b2Fixture* f : s.fixtures) s.body->body->DestroyFixture(f);
    _worldTouched = true;
    _rolesChanged = true;
    s.fixtures.clear();
    if (s.attachedTo) {
        auto& bs = Access::State(*s.attachedTo);
        std::erase(bs.colliders, &c);
        // The body has just lost these fixtures, and its mass must stop counting them.
        if (bs.body) Access::ApplyMass(*s.attachedTo);
    }
    if (s.ownBody) {
        // _movedOwnBodies holds raw pointers, so the entry must go before the state is freed. A
        // body is in that list exactly while stepsToMeasure is above zero.
        if (s.ownBody->stepsToMeasure > 0) std::erase(_movedOwnBodies, s.ownBody.get());
        if (s.ownBody->body) _world->DestroyBody(s.ownBody->body);
        s.ownBody.reset();
    }
    s.body = nullptr;
    s.attachedTo = nullptr;
    // For a collider still registered this asks for a rebuild; Build itself clears the flag right
    // after calling here.
    s.needsBuild = true;
    _buildPending = true;
}

void PhysicsWorld::AddBody(Rigidbody2D& r) {
    auto& s = Access::State(r);
    // A body already in the simulation is left as it is.
    if (s.body) return;
    Transform& t = r.transform();
    b2BodyDef def;
    switch (r.bodyType()) {
    case RigidbodyType2D::Dynamic: def.type = b2_dynamicBody; break;
    case RigidbodyType2D::Kinematic: def.type = b2_kinematicBody; break;
    case RigidbodyType2D::Static: def.type = b2_staticBody; break;
    }
    Vec2 p = t.position().xy();
    def.position = ToB2(p);
    // Transforms work in degrees, Box2D in radians; the conversion happens wherever an angle
    // crosses over.
    def.angle = t.rotationZ() * MathUtil::Deg2Rad;
    def.linearDamping = r.drag();
    def.angularDamping = r.angularDrag();
    def.gravityScale = r.gravityScale();
    def.fixedRotation = r.freezeRotation();
    def.bullet = r.collisionDetectionMode() == CollisionDetectionMode2D::Continuous;
    // A body's user data points to its BodyState, not to the Rigidbody2D, and the colliders' own
    // bodies do the same.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
    s.body = _world->CreateBody(&def);
    _worldTouched = true;
    _rolesChanged = true;
    s.syncedVersion = t.version();
    s.moved = false;
    s.lastStepPosition = p;
    // The place to which frozen axes are put back after a step.
    s.frozenPosition = def.position;
    if (def.type != b2_staticBody) Access::PushPending(r);
    auto at = std::lower_bound(_bodies.begin(), _bodies.end(), s.id,
                               [](const Rigidbody2D* x, unsigned long long id) { return Access::State(*x).id < id; });
    _bodies.insert(at, &r);
    Access::ApplyMass(r);
    // The new body may take over colliders that so far hung on a body further up or on one of
    // their own, so the next Sync looks for each collider's body again.
    _attachDirty = true;
}

// The colliders stay registered. The next Sync builds them again on whatever body they then belong
// to, or on static ones of their own.
void PhysicsWorld::RemoveBody(Rigidbody2D& r) {
    auto& s = Access::State(r);
    if (!s.body) return;
    _worldTouched = true;
    _rolesChanged = true;
    // A copy, because DestroyFixtures erases from s.colliders while this loop runs.
    auto attached = s.colliders;
    for (Collider2D* c : attached) {
        EndContactsOf(*c);
        DestroyFixtures(*c);
    }
    if (s.body->GetType() != b2_staticBody) {
        // Keep the motion for when the body comes back.
        Vec2 v = FromB2(s.body->GetLinearVelocity());
        float w = s.body->GetAngularVelocity() * MathUtil::Rad2Deg;
        _world->DestroyBody(s.body);
        // Cleared before the setters below run, so that they cannot reach the destroyed body.
        s.body = nullptr;
        r.SetVelocity(v);
        r.SetAngularVelocity(w);
    } else {
        _world->DestroyBody(s.body);
        s.body = nullptr;
    }
    s.colliders.clear();
    std::erase(_bodies, &r);
    _attachDirty = true;
}

// Null means no Rigidbody2D governs the collider, and Build then gives it a static body of its
// own.
Rigidbody2D* PhysicsWorld::TargetBody(Collider2D& c) const {
    return c.gameObject().GetComponentInParent<Rigidbody2D>();
}

// Sync

void PhysicsWorld::EnsureSynced(Collider2D&) {
    // Inside a step the bodies were already synced at its start. Callbacks therefore query the
    // state the step left, and no fixtures are rebuilt while Box2D or the contact lists are in
    // use.
    if (!_stepping) Sync();
}

void PhysicsWorld::MoveToTransform(BodyState& b, Transform& t, bool isStaticOwn) {
    // Taken before the early return, so a version that changed without moving the body in the
    // plane is not looked at again.
    b.syncedVersion = t.version();
    Vec2 p = t.position().xy();
    float a = t.rotationZ() * MathUtil::Deg2Rad;
    b2Vec2 cur = b.body->GetPosition();
    // Wraps the difference to half a turn either way: 359 degrees in the body against 0 in the
    // transform counts as -1 degree, not 359.
    float da = std::remainder(b.body->GetAngle() - a, 2 * MathUtil::Pi);
    if (cur.x == p.x && cur.y == p.y && std::fabs(da) < 1e-6f) return;
    b.body->SetTransform(ToB2(p), a);
    _worldTouched = true;
    MarkMoved(b);
    // A move by the game also moves the point that frozen axes are held at; otherwise the next
    // step would pull the body back.
    b.frozenPosition = ToB2(p);
    // SetTransform does not wake a body by itself.
    if (b.body->GetType() != b2_staticBody) b.body->SetAwake(true);
    if (isStaticOwn) {
        // The step after this move sees it, and the one after that sees it stand still.
        if (b.stepsToMeasure == 0) _movedOwnBodies.push_back(&b);
        b.stepsToMeasure = 2;
    }
    if (_bodies.empty()) return;  // nothing that sleeps to wake
    b2AABB box;
    // A small square around the position gives a valid box even for a body without fixtures.
    box.lowerBound = ToB2(p) - b2Vec2(0.01f, 0.01f);
    box.upperBound = ToB2(p) + b2Vec2(0.01f, 0.01f);
    for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext()) {
        b2AABB fa;
        f->GetShape()->ComputeAABB(&fa, b.body->GetTransform(), 0);
        box.Combine(fa);
    }
    WakeOverlapping(box);
}

// Works in a fixed order: reattach colliders, move the bodies, then build or check the colliders.
// Bodies go first because a build wakes its neighbours around the place where the body now is.
void PhysicsWorld::Sync() {
    if (_attachDirty) {
        _attachDirty = false;
        // Remembers the result per object, so several colliders on one object share a single walk
        // up the hierarchy. It is filled afresh each time because bodies may have come or gone.
        _bodyOfObject.clear();
        for (Collider2D* c : _colliders) {
            auto& s = Access::State(*c);
            auto [found, fresh] = _bodyOfObject.try_emplace(&c->gameObject(), nullptr);
            if (fresh) found->second = TargetBody(*c);
            Rigidbody2D* want = found->second;
            // Three cases: a governing body in the simulation, one that is out of it (null), or no
            // governing body, where the collider's own body is the right one.
            BodyState* wantBody = want ? (Access::State(*want).body ? &Access::State(*want) : nullptr) : s.ownBody.get();
            if (want != s.attachedTo || wantBody != s.body || (want && !s.body && Access::State(*want).body)) {
                // Nothing is built yet; this sets needsBuild and the loop further down acts on it.
                DestroyFixtures(*c);
            }
        }
    }
    for (Rigidbody2D* r : _bodies) SyncBody(Access::State(*r), r->transform(), false);
    // Layers are looked at only when one was set since the last look; a build reads its own.
    const unsigned layerChanges = GameObject::LayerChanges();
    const bool layersChanged = layerChanges != _layerChanges;
    _layerChanges = layerChanges;
    for (Collider2D* c : _colliders) {
        auto& s = Access::State(*c);
        if (layersChanged) {
            int layer = LayerOf(*c);
            if (layer != s.layer) {
                s.layer = layer;
                // A collider without fixtures has nothing to refilter; its build will use the new
                // layer.
                if (!s.fixtures.empty()) Refilter(*c);
            }
        }
        if (s.needsBuild) {
            Build(*c);
            continue;
        }
        // Its Rigidbody2D is out of the simulation, so there is no pose to compare.
        if (!s.body) continue;
        Transform& t = c->transform();
        if (s.ownBody) SyncBody(*s.ownBody, t, true);
        unsigned v = t.version();
        if (v == s.poseVersion) continue;
        s.poseVersion = v;
        Transform& bt = s.attachedTo ? s.attachedTo->transform() : t;
        // The collider's placement as seen from its body. With the body at (5, 0) and the collider
        // at (6, 0) the offset is (1, 0); move both by 3 and it is still (1, 0), so nothing is
        // rebuilt. A new scale or a shifted child does change it.
        Affine2D rel = BodyFrame(bt).Inverse() * t.localToWorld();
        if (!Near(rel, s.rel)) Build(*c);
    }
    _buildPending = false;
}

// Makes the fixtures of one collider from its described geometry, on the governing Rigidbody2D's
// body or on a static one of its own. It starts by tearing down, so it serves for first builds and
// rebuilds alike.
void PhysicsWorld::Build(Collider2D& c) {
    auto& s = Access::State(c);
    DestroyFixtures(c);
    // Must follow DestroyFixtures, which sets the flag; the other way round the collider would be
    // rebuilt at every Sync.
    s.needsBuild = false;
    s.layer = LayerOf(c);
    Transform& t = c.transform();
    Rigidbody2D* want = TargetBody(c);
    BodyState* bs = nullptr;
    if (want) {
        s.attachedTo = want;
        auto& ws = Access::State(*want);
        // attachedTo stays set while body is null. When AddBody brings the body back, Sync finds
        // the mismatch and builds the collider then.
        if (!ws.body) return;  // its body is out of the simulation
        bs = &ws;
    } else {
        s.ownBody = std::make_unique<BodyState>();
        s.ownBody->id = c.physicsId();
        b2BodyDef def;
        def.type = b2_staticBody;
        Vec2 p = t.position().xy();
        def.position = ToB2(p);
        def.angle = t.rotationZ() * MathUtil::Deg2Rad;
        def.userData.pointer = reinterpret_cast<uintptr_t>(s.ownBody.get());
        s.ownBody->body = _world->CreateBody(&def);
        _worldTouched = true;
        s.ownBody->syncedVersion = t.version();
        // The first velocity measured after a move counts from here rather than from the origin.
        s.ownBody->lastStepPosition = p;
        bs = s.ownBody.get();
    }
    s.body = bs;
    Transform& bt = want ? want->transform() : t;
    // For a collider with its own body both frames share position and rotation, so mostly scale
    // remains: an object scaled by 2 gives shapes twice the size and no offset.
    s.rel = BodyFrame(bt).Inverse() * t.localToWorld();
    s.poseVersion = t.version();

    Geometry g;
    Access::Describe(c, g);
    b2FixtureDef def;
    def.density = c.density();
    def.friction = c.sharedMaterial().friction;
    def.restitution = c.sharedMaterial().bounciness;
    def.isSensor = c.isTrigger();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    const Affine2D& m = s.rel;
    auto add = [&](const b2Shape& shape) {
        def.shape = &shape;
        // CreateFixture clones the shape, so the callers below may pass locals.
        s.fixtures.push_back(bs->body->CreateFixture(&def));
    };
    bool skipped = false;
    // A Box2D circle cannot become an ellipse, so the longer axis wins: scaled by (2, 3), a circle
    // of radius 0.5 gets radius 1.5.
    const float scale = std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
    for (const auto& circle : g.circles) {
        b2CircleShape shape;
        shape.m_p = ToB2(m.Apply(circle.center));
        // The lower bound keeps a circle scaled to nothing from having a zero radius.
        shape.m_radius = std::max(1e-4f, circle.radius * scale);
        add(shape);
    }
    for (const auto& outline : g.polygons) {
        std::vector<Vec2> p;
        p.reserve(outline.size());
        for (Vec2 v : outline) p.push_back(m.Apply(v));
        // A mirroring scale turns the winding round, and both IsConvex and Triangulate need it
        // counter-clockwise.
        if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
        std::vector<std::vector<Vec2>> parts;
        // Convex outlines within Box2D's vertex limit stay whole, which costs one fixture; others
        // become one fixture per triangle.
        if (p.size() <= std::size_t(b2_maxPolygonVertices) && IsConvex(p)) parts.push_back(p);
        else parts = Triangulate(p);
        for (const auto& part : parts) {
            if (!UsablePolygon(part)) {
                skipped = true;
                continue;
            }
            b2Vec2 verts[b2_maxPolygonVertices];
            for (std::size_t i = 0; i < part.size(); ++i) verts[i] = ToB2(part[i]);
            b2PolygonShape shape;
            shape.Set(verts, int32(part.size()));
            add(shape);
        }
    }
    for (const auto& chain : g.chains) {
        // Each neighbouring pair of points becomes an edge fixture, so four points give three.
        // Written as i + 1 < size, the test also holds for an empty chain, where size - 1 would
        // wrap round.
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            Vec2 a = m.Apply(chain[i]), b = m.Apply(chain[i + 1]);
            if ((b - a).SqrLength() < b2_linearSlop * b2_linearSlop) {
                skipped = true;
                continue;
            }
            b2EdgeShape shape;
            shape.SetTwoSided(ToB2(a), ToB2(b));
            add(shape);
        }
    }
    if (skipped) Log::Warningf("Collider on \"{}\" has parts too small to simulate; they were left out", c.gameObject().Name());
    if (want) {
        if (std::find(bs->colliders.begin(), bs->colliders.end(), &c) == bs->colliders.end()) bs->colliders.push_back(&c);
        // Mass comes from the fixtures, so it is applied once they exist.
        Access::ApplyMass(*want);
    }
    if (bs->body->GetType() != b2_staticBody) bs->body->SetAwake(true);
    if (!s.fixtures.empty()) {
        b2AABB box;
        // The box starts from a real fixture; starting from an empty one at the origin would
        // stretch it to there.
        s.fixtures[0]->GetShape()->ComputeAABB(&box, bs->body->GetTransform(), 0);
        for (b2Fixture* f : s.fixtures) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, bs->body->GetTransform(), 0);
            box.Combine(a);
        }
        WakeOverlapping(box);
    }
}

// Lets sleeping bodies notice geometry that appeared or moved near them. Tree boxes are padded, so
// a close neighbour may be woken without need, which costs a little time but changes no result.
void PhysicsWorld::WakeOverlapping(const b2AABB& box) {
    // Only a Rigidbody2D's body can sleep; colliders' own bodies are static.
    if (_bodies.empty()) return;
    // Kept between calls, so a step allocates nothing once warm.
    static thread_local Collect q;
    q.found.clear();
    _world->QueryAABB(&q, box);
    for (b2Fixture* f : q.found)
        if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
}

// Filtering

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // The entry point Box2D calls when it considers a pair. A fixture without a collider collides
    // with everything.
    Collider2D* ca = ColliderOf(a);
    Collider2D* cb = ColliderOf(b);
    if (!ca || !cb) return true;
    return ShouldCollide(*ca, *cb);
}

// Uses the layers cached by Sync and Build, not the objects' present ones. Bit lb of row la
// decides: clearing bit 5 in layerMatrix[3] blocks 3 against 5. Only a's row is read, so the
// matrix must be kept symmetric for the answer not to depend on argument order.
bool PhysicsWorld::ShouldCollide(const Collider2D& a, const Collider2D& b) const {
    int la = Access::State(a).layer, lb = Access::State(b).layer;
    if (la < 0 || la >= 32 || lb < 0 || lb >= 32) return true;
    if (!((unsigned(layerMatrix[la]) >> unsigned(lb)) & 1u)) return false;
    auto ia = a.physicsId(), ib = b.physicsId();
    // ignoredPairs stores the lower id first, and the lookup has to do the same.
    if (ia > ib) std::swap(ia, ib);
    return !ignoredPairs.contains({ia, ib});
}

// Box2D keeps a contact once the filter let it through, so a changed layer, matrix or ignored pair
// reaches existing contacts only after this call.
void PhysicsWorld::Refilter(Collider2D& c) {
    auto& s = Access::State(c);
    for (b2Fixture* f : s.fixtures) f->Refilter();
    if (!s.fixtures.empty()) _worldTouched = true;
    if (s.body && s.body->body && !s.fixtures.empty()) {
        // Box2D does not update contacts between sleeping bodies, so the change would go unseen
        // until something else woke them.
        if (s.body->body->GetType() != b2_staticBody) s.body->body->SetAwake(true);
        b2AABB box;
        s.fixtures[0]->GetShape()->ComputeAABB(&box, s.body->body->GetTransform(), 0);
        WakeOverlapping(box);
    }
}

void PhysicsWorld::RefilterAll() {
    for (Collider2D* c : _colliders) Refilter(*c);
}

// Stepping

void PhysicsWorld::Step(float dt) {
    // Refusing a nested call keeps a callback from starting a step while this one still walks its
    // pairs; a zero length would divide by zero below.
    if (dt <= 0 || _stepping) return;
    _stepping = true;
    _world->SetGravity(b2Vec2(gravity.x, gravity.y));
    Sync();
    for (Rigidbody2D* r : _bodies) {
        auto& s = Access::State(*r);
        b2Body* b = s.body;
        // MovePosition-style targets borrow the velocity for one step; these copies are put back
        // afterwards.
        s.savedVelocity = b->GetLinearVelocity();
        s.savedAngular = b->GetAngularVelocity();
        if (b->GetType() == b2_staticBody) {
            // A static body has no velocity to travel with, so it is placed on the target at once.
            if (s.hasMove || s.hasRotate) {
                b->SetTransform(s.hasMove ? ToB2(s.moveTarget) : b->GetPosition(),
                                s.hasRotate ? s.rotateTarget * MathUtil::Deg2Rad : b->GetAngle());
                MarkMoved(s);
                _worldTouched = true;
            }
            s.hasMove = s.hasRotate = false;
            s.preStepVelocity = {};
            continue;
        }
        if (s.hasMove) {
            // The velocity that covers the distance in exactly one step: 1 unit in 0.02 s needs
            // 50. Moving by velocity rather than by SetTransform lets the body push what it meets.
            b->SetLinearVelocity(ToB2((s.moveTarget - FromB2(b->GetPosition())) / dt));
            b->SetAwake(true);
        }
        if (s.hasRotate) {
            // Turns the short way round: from 350 to 10 degrees is +20, not -340.
            float delta = std::remainder(s.rotateTarget * MathUtil::Deg2Rad - b->GetAngle(), 2 * MathUtil::Pi);
            b->SetAngularVelocity(delta / dt);
            b->SetAwake(true);
        }
        int cons = r->constraints();
        // Comes after the move above, so a frozen axis wins over a requested move.
        if (cons & FreezePosition) {
            b2Vec2 v = b->GetLinearVelocity();
            if (cons & FreezePositionX) v.x = 0;
            if (cons & FreezePositionY) v.y = 0;
            b->SetLinearVelocity(v);
        }
        // Callbacks report relative velocity from before the impact, and the solver is about to
        // change it.
        s.preStepVelocity = FromB2(b->GetLinearVelocity());
    }
    MeasureOwnBodies(dt);

    // A world at rest that nothing touched since its last step would come out of Box2D's step as it
    // went in; skipping it also skips Box2D's timers, which cannot be switched off. The contacts are
    // still gathered and dispatched below, so stays arrive as before.
    if (NeedsStep(dt)) {
        _world->Step(dt, velocityIterations, positionIterations);
        // Cleared right after the solver; the write-back below may raise it again for the next
        // step.
        _worldTouched = false;
        _lastStepDt = dt;
    }

    for (Rigidbody2D* r : _bodies) {
        auto& s = Access::State(*r);
        b2Body* b = s.body;
        if (b->GetType() == b2_staticBody) continue;
        // Puts a kinematic body exactly on its target, which rounding or Box2D's limit on movement
        // per step could miss. A dynamic body is left where collisions stopped it.
        if (s.hasMove && b->GetType() == b2_kinematicBody) b->SetTransform(ToB2(s.moveTarget), b->GetAngle());
        if (s.hasRotate && b->GetType() == b2_kinematicBody) b->SetTransform(b->GetPosition(), s.rotateTarget * MathUtil::Deg2Rad);
        if ((s.hasMove || s.hasRotate) && b->GetType() == b2_kinematicBody) _worldTouched = true;
        // The borrowed velocity goes, along with what the solver made of it, so a move leaves no
        // momentum behind.
        if (s.hasMove) b->SetLinearVelocity(s.savedVelocity);
        if (s.hasRotate) b->SetAngularVelocity(s.savedAngular);
        s.hasMove = s.hasRotate = false;
        int cons = r->constraints();
        if (cons & FreezePosition) {
            b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
            // Zeroing the velocity before the step does not stop contacts from pushing the body,
            // so the axis is put back here.
            if (cons & FreezePositionX) { p.x = s.frozenPosition.x; v.x = 0; }
            if (cons & FreezePositionY) { p.y = s.frozenPosition.y; v.y = 0; }
            if (p != b->GetPosition()) {
                b->SetTransform(p, b->GetAngle());
                _worldTouched = true;
            }
            b->SetLinearVelocity(v);
        }
        // Read after the correction: frozen axes keep their value and free ones follow the body.
        s.frozenPosition = b->GetPosition();
        // Write the pose back; the transform version after it marks "not moved by the game".
        Transform& t = r->transform();
        b2Vec2 p = b->GetPosition();
        Vec3 tp = t.position();
        // Box2D knows no z, so the transform's own is kept. Equal poses are not written, which
        // spares a resting body a new transform version.
        if (tp.x != p.x || tp.y != p.y) t.SetPosition({p.x, p.y, tp.z});
        // With fixed rotation the transform's angle is left to the game.
        if (!b->IsFixedRotation()) {
            float deg = b->GetAngle() * MathUtil::Rad2Deg;
            if (std::fabs(std::remainder(t.rotationZ() - deg, 360.f)) > 1e-5f) t.SetRotationZ(deg);
        }
        s.syncedVersion = t.version();
    }

    // The order matters: Box2D's contacts go in first, the overlap pass skips trigger pairs
    // already recorded, and Dispatch consumes the finished map and leaves _current empty for the
    // next step.
    GatherContacts(_current);
    OverlapPass(_current);
    Dispatch(_current);
    // Lowered only after the callbacks, so Step and EnsureSynced do nothing when called from one.
    _stepping = false;
}

// Static bodies have no velocity in Box2D, so it is derived from their displacement. A move from 0
// to 1 with dt 0.02 gives 50 and lowers the count from 2 to 1; the next step gives 0 and drops the
// body from the list.
void PhysicsWorld::MeasureOwnBodies(float dt) {
    // A body that stood still since the last step starts this one at (p - p) / dt, the velocity
    // it already has; so only those moved lately are measured.
    std::size_t kept = 0;
    for (BodyState* b : _movedOwnBodies) {
        Vec2 p = FromB2(b->body->GetPosition());
        b->preStepVelocity = (p - b->lastStepPosition) / dt;
        b->lastStepPosition = p;
        // Compacts the list in place; kept never runs ahead of the element being read.
        if (--b->stepsToMeasure > 0) _movedOwnBodies[kept++] = b;
    }
    _movedOwnBodies.resize(kept);
}

// Code that changes the b2World between steps has to set _worldTouched, or a scene in which
// everything sleeps will not see the change.
bool PhysicsWorld::NeedsStep(float dt) const {
    // The ratio of this step to the last one scales the contacts' warm start: a new step length steps.
    if (_worldTouched || dt != _lastStepDt) return true;
    // Static bodies never wake, so the colliders' own bodies need no look.
    for (const Rigidbody2D* r : _bodies)
        if (Access::State(*r).body->IsAwake()) return true;
    return false;
}

// Finds or creates the record of a pair. Later fixtures of the same two colliders get the same
// record and add their points to it. Both colliders need a body, since their velocities are read
// here.
PairRecord& PhysicsWorld::RecordPair(std::map<PairKey, PairRecord>& out, const PairKey& key, Collider2D* first,
                                     Collider2D* second, bool trigger) {
    auto it = out.find(key);
    const bool fresh = it == out.end();
    if (fresh && !_spare.empty()) {
        auto node = std::move(_spare.back());
        _spare.pop_back();
        // An extracted map node may have its key changed, so old nodes serve new pairs without
        // allocating.
        node.key() = key;
        it = out.insert(std::move(node)).position;
    } else if (fresh) {
        it = out.try_emplace(key).first;
    }
    PairRecord& rec = it->second;
    if (fresh) {
        rec.first = first;
        rec.second = second;
        rec.trigger = trigger;
        rec.velocityFirst = Access::State(*first).body->preStepVelocity;
        rec.velocitySecond = Access::State(*second).body->preStepVelocity;
    }
    return rec;
}

// Reads the contact list Box2D keeps between steps, so it works the same when the solver was
// skipped.
void PhysicsWorld::GatherContacts(std::map<PairKey, PairRecord>& out) {
    for (b2Contact* ct = _world->GetContactList(); ct; ct = ct->GetNext()) {
        if (!ct->IsTouching() || !ct->IsEnabled()) continue;
        b2Fixture* fa = ct->GetFixtureA();
        b2Fixture* fb = ct->GetFixtureB();
        Collider2D* ca = ColliderOf(fa);
        Collider2D* cb = ColliderOf(fb);
        if (!ca || !cb || ca == cb) continue;
        bool trigger = fa->IsSensor() || fb->IsSensor();
        const Ordered pair = Order(ca, cb, trigger);
        PairRecord& rec = RecordPair(out, pair.key, pair.first, pair.second, trigger);
        // Sensors have no contact points; the record alone says that they touch.
        if (trigger) continue;
        b2WorldManifold wm;
        ct->GetWorldManifold(&wm);
        const b2Manifold* m = ct->GetManifold();
        for (int i = 0; i < m->pointCount; ++i) {
            PointRecord p;
            p.point = FromB2(wm.points[i]);
            // Box2D's normal points from fixture A to B. Records store it from first to second, so
            // it is turned when the ids are the other way round.
            p.normal = pair.flipped ? -FromB2(wm.normal) : FromB2(wm.normal);
            p.separation = wm.separations[i];
            p.normalImpulse = m->points[i].normalImpulse;
            p.tangentImpulse = m->points[i].tangentImpulse;
            rec.points.push_back(p);
        }
    }
}

// Adds the pairs Box2D makes no contacts for because neither body is dynamic: triggers against
// moving kinematic or static bodies, and bodies that use full kinematic contacts. It depends on
// this step's poses and on the records GatherContacts has already made.
void PhysicsWorld::OverlapPass(std::map<PairKey, PairRecord>& out) {
    auto fullKinematic = [](const ColliderState& s) {
        return s.attachedTo && s.body->body->GetType() == b2_kinematicBody && s.attachedTo->useFullKinematicContacts();
    };
    // Dynamic bodies' contacts are Box2D's own; the pass looks at the rest.
    auto inPass = [](const ColliderState& s) { return !s.fixtures.empty() && s.body && s.body->body && !IsDynamic(s.body); };
    auto candidate = [&](const Collider2D& c, const ColliderState& s) {
        return inPass(s) && (c.isTrigger() || fullKinematic(s));
    };
    auto mover = [](const BodyState& b) { return b.body->GetType() == b2_kinematicBody || b.moved; };
    // A trigger that stands still only pairs with a mover, so the movers look for it instead: a
    // scene of many still triggers (a path of tiles) then costs a query per mover, not per tile.
    auto still = [&](const Collider2D& c, const ColliderState& s) {
        return candidate(c, s) && c.isTrigger() && !mover(*s.body);
    };
    static thread_local Collect q;  // kept between steps, so a step allocates nothing once warm
    // The fixtures whose boxes meet f's box, grown by `pad`.
    auto near = [&](b2Fixture* f, float pad) -> const std::vector<b2Fixture*>& {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
        box.lowerBound -= b2Vec2(pad, pad);
        box.upperBound += b2Vec2(pad, pad);
        // The returned list is this shared one and the next call overwrites it, so a loop over the
        // result must not call near again.
        q.found.clear();
        _world->QueryAABB(&q, box);
        return q.found;
    };
    // Trigger pairs count from touching on, as Box2D's sensors do.
    auto touching = [](b2Fixture* f, b2Fixture* g) {
        b2DistanceProxy pa, pb;
        MakeProxy(f, pa);
        MakeProxy(g, pb);
        return ProxyDistance(pa, f->GetBody()->GetTransform(), pb, g->GetBody()->GetTransform()) <= 10 * b2_epsilon;
    };
    // One side of a pair: c's fixture f against what its box finds.
    auto visit = [&](Collider2D* c, ColliderState& s, b2Fixture* f, bool stillOnly) {
        for (b2Fixture* g : near(f, 0)) {
            Collider2D* d = ColliderOf(g);
            if (!d || d == c) continue;
            auto& ds = Access::State(*d);
            // Fixtures of one body do not meet each other, and whatever involves a dynamic body is
            // already in out.
            if (!ds.body || ds.body == s.body || IsDynamic(ds.body)) continue;
            const bool dStill = still(*d, ds);
            if (stillOnly) {
                // A mover that is no candidate itself, on behalf of the still trigger d.
                if (!dStill) continue;
                // From here on c is the still trigger and d the mover, as if the trigger had
                // asked. The swap is undone before the next fixture, because the loop expects c to
                // be the side that queries.
                std::swap(c, d);
                std::swap(f, g);
            } else if (candidate(*d, ds) && !dStill && d->physicsId() < c->physicsId()) {
                continue;  // the other side handles it
            }
            auto& cs = Access::State(*c);
            // Looked up again because the swap may have exchanged the two sides; s still belongs
            // to the querying one.
            auto& os = Access::State(*d);
            bool trigger = c->isTrigger() || d->isTrigger();
            // A trigger pair needs at least one mover; a solid pair needs full kinematic contacts
            // on c.
            if (trigger ? !(mover(*cs.body) || mover(*os.body)) : !fullKinematic(cs)) {
                if (stillOnly) std::swap(c, d), std::swap(f, g);
                continue;
            }
            const bool collide = ShouldCollide(*c, *d);
            const Ordered pair = Order(c, d, trigger);
            bool keep = collide;
            // One record is enough for a trigger pair however many fixtures overlap, so the costly
            // distance test is skipped once it exists. Solid pairs go on, as each fixture adds
            // points.
            if (keep && trigger) keep = !out.contains(pair.key) && touching(f, g);
            b2WorldManifold wm;
            int count = 0;
            bool swapped = false;
            if (keep && !trigger && !CollideFixtures(f, g, wm, count, swapped)) keep = false;
            if (keep) {
                PairRecord& rec = RecordPair(out, pair.key, pair.first, pair.second, trigger);
                if (!trigger) {
                    // wm's normal points from f's collider (or g's when swapped) to the other.
                    bool fromFirst = (swapped ? d : c) == pair.first;
                    for (int i = 0; i < count; ++i) {
                        // Only geometry is filled in; no solver ran for this pair, so there are no
                        // impulses to copy.
                        PointRecord p;
                        p.point = FromB2(wm.points[i]);
                        p.normal = fromFirst ? FromB2(wm.normal) : -FromB2(wm.normal);
                        p.separation = wm.separations[i];
                        rec.points.push_back(p);
                    }
                }
            }
            if (stillOnly) std::swap(c, d), std::swap(f, g);
        }
    };
    auto involved = [&](const Collider2D& c, const ColliderState& s) { return inPass(s) && (candidate(c, s) || mover(*s.body)); };
    // Most colliders of a scene stand still and trigger nothing; they are left out until a role changes.
    if (_rolesChanged) {
        _rolesChanged = false;
        _overlapColliders.clear();
        for (Collider2D* c : _colliders)
            if (involved(*c, Access::State(*c))) _overlapColliders.push_back(c);
    }
    _stillTriggers.clear();
    _stillMovers.clear();
    // A new number outdates the marks of earlier passes at once, without a walk to clear them.
    ++_overlapStamp;
    std::size_t triggerFixtures = 0, moverFixtures = 0;
    for (Collider2D* c : _overlapColliders) {
        auto& s = Access::State(*c);
        // Checked again because the list is kept between steps and is wider than what one pass
        // needs.
        if (!inPass(s)) continue;
        if (candidate(*c, s)) {
            if (still(*c, s)) {
                _stillTriggers.push_back(c);
                triggerFixtures += s.fixtures.size();
                continue;
            }
            for (b2Fixture* f : s.fixtures) visit(c, s, f, false);
        } else if (mover(*s.body)) {
            _stillMovers.push_back(c);
            s.moverStamp = _overlapStamp;
            moverFixtures += s.fixtures.size();
        }
    }
    // A mover and a still trigger pair the same from either side (the pairs go to a sorted map
    // and carry no points), so the side with fewer fixtures asks: many still tiles and a few
    // runners, or a tower of resting pieces and one still floor.
    if (_stillTriggers.empty()) return;
    // Three runners with one fixture each among 200 still tiles cost 3 queries here instead of
    // 200.
    if (moverFixtures <= triggerFixtures) {
        for (Collider2D* c : _stillMovers) {
            auto& s = Access::State(*c);
            for (b2Fixture* f : s.fixtures) visit(c, s, f, true);
        }
        return;
    }
    for (Collider2D* t : _stillTriggers) {
        auto& ts = Access::State(*t);
        for (b2Fixture* f : ts.fixtures) {
            // A still trigger's box in the tree is padded; a mover's may fit it exactly, so the
            // query pads instead and finds each mover the touching test below can keep.
            for (b2Fixture* g : near(f, b2_linearSlop)) {
                Collider2D* m = ColliderOf(g);
                if (!m || m == t) continue;
                auto& ms = Access::State(*m);
                // The stamp admits exactly the movers collected above; moving triggers and full
                // kinematic bodies have already asked for themselves.
                if (ms.moverStamp != _overlapStamp || ms.body == ts.body) continue;
                // As a mover's own query would have judged it, from the trigger's side.
                if (!ShouldCollide(*t, *m)) continue;
                const Ordered pair = Order(t, m, true);
                if (!out.contains(pair.key) && touching(f, g)) RecordPair(out, pair.key, pair.first, pair.second, true);
            }
        }
    }
}

// Callbacks

void PhysicsWorld::Recycle(std::map<PairKey, PairRecord>& pairs) {
    // Keeps the map nodes and the capacity of their point lists for RecordPair. The points are
    // moved out before the record is reset, since the reset would free their memory; the reset
    // also clears entered.
    while (!pairs.empty()) {
        auto node = pairs.extract(pairs.begin());
        auto points = std::move(node.mapped().points);
        points.clear();
        node.mapped() = PairRecord{};
        node.mapped().points = std::move(points);
        _spare.push_back(std::move(node));
    }
}

// Sends the callbacks for the difference between two steps. If the last step had pairs A and B and
// this one has B and C, then A exits, C enters and B stays.
void PhysicsWorld::Dispatch(std::map<PairKey, PairRecord>& current) {
    // Steps do not nest, so the lists are kept from one step to the next.
    auto& exits = _exits;
    auto& enters = _enters;
    auto& stays = _stays;
    exits.clear();
    enters.clear();
    stays.clear();
    // Both are sorted by key: one walk pairs them. Exits come in the order of the last step's
    // pairs, enters and stays in this step's.
    auto last = _active.begin();
    for (auto now = current.begin(); last != _active.end() || now != current.end();) {
        if (now == current.end() || (last != _active.end() && last->first < now->first)) {
            // A pair whose Enter was not delivered gets no Exit either.
            if (last->second.entered) exits.push_back(std::move(last->second));
            ++last;
            continue;
        }
        const bool kept = last != _active.end() && !(now->first < last->first);
        if (kept && last->second.entered) {
            now->second.entered = true;
            stays.push_back(now->first);
        } else {
            enters.push_back(now->first);
        }
        if (kept) ++last;
        ++now;
    }
    // Done before any callback, so that IsTouching and EndContactsOf work on this step's pairs.
    // What Recycle then receives is the last step's map, from which the exits have been moved out.
    std::swap(_active, current);
    Recycle(current);
    for (auto& r : exits) Deliver(r, Exit);
    for (const auto& k : enters) {
        // The lists hold keys rather than iterators because a callback can remove a collider and
        // erase its records; looking the key up again shows whether the pair still exists.
        auto it = _active.find(k);
        if (it == _active.end()) continue;  // ended by a callback before its turn
        // Set before the call: if the Enter callback removes one of the colliders, EndContactsOf
        // finds the pair entered and sends the matching Exit.
        it->second.entered = true;
        Deliver(it->second, Enter);
    }
    for (const auto& k : stays) {
        auto it = _active.find(k);
        if (it == _active.end()) continue;
        Deliver(it->second, Stay);
    }
    exits.clear();
}

namespace {

// Colliders and bodies mark themselves (no cast per contact and step).
bool IsPhysicsComponent(const Behaviour* b) { return b->family() == ComponentFamily::Physics; }

// Rows are chosen by trigger, columns by DeliverPhase.
Behaviour::ContactHook HookOf(bool trigger, int phase) {
    static constexpr Behaviour::ContactHook kHooks[2][3] = {
        {Behaviour::kCollisionEnter, Behaviour::kCollisionStay, Behaviour::kCollisionExit},
        {Behaviour::kTriggerEnter, Behaviour::kTriggerStay, Behaviour::kTriggerExit}};
    return kHooks[trigger ? 1 : 0][phase];
}

// The behaviours that may handle `hook`: one whose hook is known to be the default would do
// nothing with the call, so it is left out and, with no one left, the contact is never built.
void AddReceivers(GameObject& go, Behaviour::ContactHook hook, std::vector<Ref<Behaviour>>& out) {
    for (auto& c : go.components())
        if (auto* b = Behaviour::Of(c.get()))
            if (!IsPhysicsComponent(b) && b->MayHandle(hook) && b->isActiveAndEnabled() && !b->IsDestroying())
                out.emplace_back(b);
}

std::vector<Ref<Behaviour>> Receivers(Collider2D& c, Behaviour::ContactHook hook) {
    std::vector<Ref<Behaviour>> out;
    AddReceivers(c.gameObject(), hook, out);
    Rigidbody2D* rb = Access::State(c).attachedTo;
    // The body's object hears about contacts of its child colliders too. When both are the same
    // object the second pass is left out, or each behaviour would be called twice.
    if (rb && &rb->gameObject() != &c.gameObject()) AddReceivers(rb->gameObject(), hook, out);
    return out;
}

// Describes the contact from the receiver's side. With a floor as first and a ball falling at -5
// as second, the stored normal points up: the ball gets it as it is with relative velocity -5, the
// floor gets it pointing down with +5.
Collision2D MakeCollision(const PairRecord& r, bool receiverIsFirst, int phase) {
    Collider2D* self = receiverIsFirst ? r.first.Get() : r.second.Get();
    Collider2D* other = receiverIsFirst ? r.second.Get() : r.first.Get();
    Collision2D c;
    c.collider = other;
    c.otherCollider = self;
    c.rigidbody = Access::State(*other).attachedTo;
    c.otherRigidbody = Access::State(*self).attachedTo;
    c.relativeVelocity = receiverIsFirst ? r.velocityFirst - r.velocitySecond : r.velocitySecond - r.velocityFirst;
    // The contact is over, so no points are passed on.
    if (phase == Exit) return c;
    c.contacts.reserve(r.points.size());
    for (const auto& p : r.points) {
        ContactPoint2D cp;
        cp.point = p.point;
        cp.normal = receiverIsFirst ? -p.normal : p.normal;
        cp.separation = p.separation;
        cp.normalImpulse = p.normalImpulse;
        cp.tangentImpulse = p.tangentImpulse;
        cp.relativeVelocity = c.relativeVelocity;
        cp.collider = other;
        cp.otherCollider = self;
        c.contacts.push_back(cp);
    }
    return c;
}

void Call(Behaviour& b, int phase, bool trigger, Collider2D& other, const Collision2D* col) {
    if (trigger) {
        if (phase == Enter) b.OnTriggerEnter2D(other);
        else if (phase == Stay) b.OnTriggerStay2D(other);
        else b.OnTriggerExit2D(other);
    } else {
        if (phase == Enter) b.OnCollisionEnter2D(*col);
        else if (phase == Stay) b.OnCollisionStay2D(*col);
        else b.OnCollisionExit2D(*col);
    }
}

} // namespace

// Delivers one phase to both sides, the collider with the lower id first. Both receiver lists are
// made before the first callback, so a behaviour added by a callback is not called for this phase.
void PhysicsWorld::Deliver(const PairRecord& rec, int phase) {
    Collider2D* a = rec.first.Get();
    Collider2D* b = rec.second.Get();
    // A collider destroyed since the pair was recorded ends the matter silently.
    if (!a || !b) return;
    const auto hook = HookOf(rec.trigger, phase);
    auto ra = Receivers(*a, hook);
    auto rb = Receivers(*b, hook);
    if (ra.empty() && rb.empty()) return;
    // Callbacks may end this very contact; work on a copy.
    PairRecord r = rec;
    auto run = [&](std::vector<Ref<Behaviour>>& targets, bool receiverIsFirst) {
        if (targets.empty()) return;
        // Looked up again on each side because callbacks of the first may have destroyed a
        // collider.
        Collider2D* other = receiverIsFirst ? r.second.Get() : r.first.Get();
        Collider2D* self = receiverIsFirst ? r.first.Get() : r.second.Get();
        if (!other || !self) return;
        Collision2D col;
        if (!r.trigger) col = MakeCollision(r, receiverIsFirst, phase);
        for (auto& t : targets) {
            Behaviour* beh = t.Get();
            // Checked per call, since an earlier callback may have disabled or destroyed this
            // behaviour.
            if (!beh || beh->IsDestroying() || !beh->isActiveAndEnabled()) continue;
            Call(*beh, phase, r.trigger, *other, &col);
        }
    };
    run(ra, true);
    run(rb, false);
}

void PhysicsWorld::EndContactsOf(const Collider2D& c) {
    const auto id = c.physicsId();
    // Records are taken out first and delivered after the walk, because a callback may change
    // _active and invalidate the iterator.
    std::vector<PairRecord> ended;
    for (auto it = _active.begin(); it != _active.end();) {
        if (it->first.a == id || it->first.b == id) {
            if (it->second.entered) ended.push_back(std::move(it->second));
            it = _active.erase(it);
        } else {
            ++it;
        }
    }
    // The pairs are already gone at this point; the setting only silences the callbacks.
    if (!callbacksOnDisable) return;
    for (auto& r : ended) Deliver(r, Exit);
}

// Answers from the pairs of the last dispatched step, not from present positions. The trigger flag
// is part of the key, so both kinds are looked up.
bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
    auto ia = a.physicsId(), ib = b.physicsId();
    if (ia > ib) std::swap(ia, ib);
    for (bool trigger : {false, true}) {
        auto it = _active.find(PairKey{ia, ib, trigger});
        if (it != _active.end() && it->second.entered) return true;
    }
    return false;
}

// Walks all active pairs, so its cost grows with the scene's contacts. A mask of 32 has only bit 5
// set and matches layer 5.
bool PhysicsWorld::IsTouchingLayers(const Collider2D& a, int mask) const {
    const auto id = a.physicsId();
    for (const auto& [k, rec] : _active) {
        if (!rec.entered || (k.a != id && k.b != id)) continue;
        const Collider2D* other = k.a == id ? rec.second.Get() : rec.first.Get();
        if (other && ((unsigned(mask) >> unsigned(Access::State(*other).layer)) & 1u)) return true;
    }
    return false;
}

void Access::Describe(const Collider2D& c, Geometry& g) { c.Describe(g); }

} // namespace engine::physics_detail

// Box2D times every phase of a step, and of each island in it, for a profile that nothing here
// reads, with a clock read per call: a tenth of a busy stack's step. The library calls these
// through its procedure table, so the executable's definitions stand in for its own and a step
// reads no clock; b2World::GetProfile then reports zeros.
b2Timer::b2Timer() = default;
// Box2D still calls this between the phases of an island's solve; with no start time kept there is
// nothing to do.
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.f; }
