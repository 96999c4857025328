/*
 * Holds the editable properties of 2D colliders and keeps their Box2D fixtures in step with them
 * lazily. Setters store a value and call MarkShapeDirty, which flags the collider and, when it is
 * registered, tells the physics world that a build is pending. The geometric queries call
 * EnsureSynced before reading fixtures, so they see recent edits. Each shape class supplies its
 * geometry through Describe, with the offset already added.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::PhysicsWorld;

Collider2D::Collider2D() : _physicsId(PhysicsWorld::Get().NextId()), _state(std::make_unique<physics_detail::ColliderState>()) {
    SetFamily(ComponentFamily::Physics);
}

Collider2D::~Collider2D() {
    // Covers a collider that is destroyed while still registered, so the world keeps no pointer to
    // it.
    if (_state && _state->registered) PhysicsWorld::Get().RemoveCollider(*this);
}

void Collider2D::Awake() {}

void Collider2D::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }

void Collider2D::OnDisable() { PhysicsWorld::Get().RemoveCollider(*this); }

void Collider2D::OnDestroy() {
    auto& pw = PhysicsWorld::Get();
    // Ignored pairs are stored by id and may name this collider on either side, so both are
    // checked.
    std::erase_if(pw.ignoredPairs, [&](const auto& p) { return p.first == _physicsId || p.second == _physicsId; });
}

// The flag is set even when unregistered, so the edit is not lost; only a registered collider has
// to notify the world.
void Collider2D::MarkShapeDirty() {
    _state->needsBuild = true;
    if (_state->registered) PhysicsWorld::Get().MarkBuildPending();
}

void Collider2D::SetTrigger(bool trigger) {
    // An unchanged value returns early, here and in the other setters, to avoid a needless rebuild
    // of the fixtures.
    if (trigger == _isTrigger) return;
    _isTrigger = trigger;
    MarkShapeDirty();
}

void Collider2D::SetOffset(Vec2 offset) {
    if (offset == _offset) return;
    _offset = offset;
    MarkShapeDirty();
}

void Collider2D::SetMaterial(PhysicsMaterial2D material) {
    if (material == _material) return;
    _material = material;
    MarkShapeDirty();
}

void Collider2D::SetDensity(float density) {
    // Clamped before the comparison, so setting -1 on a density of 0 counts as no change.
    density = std::max(0.f, density);
    if (density == _density) return;
    _density = density;
    MarkShapeDirty();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Syncing can change internal state although the getter is const, hence the cast. The body is
    // read only afterwards, as the sync may change it.
    if (_state->registered) PhysicsWorld::Get().EnsureSynced(const_cast<Collider2D&>(*this));
    return _state->attachedTo;
}

Rect Collider2D::bounds() const {
    if (_state->registered) PhysicsWorld::Get().EnsureSynced(const_cast<Collider2D&>(*this));
    // No fixtures, as with a collider that has no usable shape, gives an empty rectangle at the
    // origin.
    if (_state->fixtures.empty()) return {};
    b2AABB box;
    bool first = true;
    for (b2Fixture* f : _state->fixtures) {
        b2AABB a;
        f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), 0);
        // The first box is copied because a fresh b2AABB holds no usable values to combine with.
        if (first) box = a;
        else box.Combine(a);
        first = false;
    }
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y};
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    if (!_state->registered) return false;
    PhysicsWorld::Get().EnsureSynced(const_cast<Collider2D&>(*this));
    for (b2Fixture* f : _state->fixtures)
        if (f->TestPoint(physics_detail::ToB2(point))) return true;
    return false;
}

// Returns the point itself when the collider is unregistered, has no fixtures or contains the
// point. Otherwise the nearest result over all fixtures wins.
Vec2 Collider2D::ClosestPoint(Vec2 point) const {
    if (!_state->registered) return point;
    PhysicsWorld::Get().EnsureSynced(const_cast<Collider2D&>(*this));
    if (_state->fixtures.empty() || OverlapPoint(point)) return point;
    b2DistanceProxy pointProxy;
    b2Vec2 p = physics_detail::ToB2(point);
    // The point becomes a one-vertex shape of radius 0. It is already in world space, so its
    // transform is the identity.
    pointProxy.Set(&p, 1, 0.f);
    b2Transform identity;
    identity.SetIdentity();
    float best = INFINITY;
    Vec2 bestPoint = point;
    for (b2Fixture* f : _state->fixtures) {
        b2DistanceProxy proxy;
        physics_detail::MakeProxy(f, proxy);
        b2Vec2 onShape;
        float d = physics_detail::ProxyDistance(pointProxy, identity, proxy, f->GetBody()->GetTransform(), &onShape);
        if (d < best) {
            best = d;
            bestPoint = physics_detail::FromB2(onShape);
        }
    }
    return bestPoint;
}

bool Collider2D::IsTouching(const Collider2D& other) const { return PhysicsWorld::Get().IsTouching(*this, other); }

bool Collider2D::IsTouchingLayers(int layerMask) const { return PhysicsWorld::Get().IsTouchingLayers(*this, layerMask); }

// Circle

void CircleCollider2D::SetRadius(float radius) {
    radius = std::max(0.f, radius);
    if (radius == _radius) return;
    _radius = radius;
    MarkShapeDirty();
}

void CircleCollider2D::Describe(physics_detail::Geometry& out) const {
    out.circles.push_back({offset(), _radius});
}

// Box

void BoxCollider2D::SetSize(Vec2 size) {
    // A negative size means the same box: (-2,1) is stored as (2,1).
    size = {std::fabs(size.x), std::fabs(size.y)};
    if (size == _size) return;
    _size = size;
    MarkShapeDirty();
}

void BoxCollider2D::Describe(physics_detail::Geometry& out) const {
    Vec2 h = _size * 0.5f, o = offset();
    // Corners run counter-clockwise from the lower left: size (2,4) and offset (1,0) give (0,-2),
    // (2,-2), (2,2), (0,2).
    out.polygons.push_back({o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}});
}

// Polygon

PolygonCollider2D::PolygonCollider2D() {
    _paths.push_back({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
}

void PolygonCollider2D::SetPath(int index, std::vector<Vec2> points) {
    if (index < 0) return;
    // Grows the list to fit: index 3 on a single path makes four, and the empty ones between are
    // skipped by Describe. A negative index is ignored.
    if (std::size_t(index) >= _paths.size()) _paths.resize(std::size_t(index) + 1);
    _paths[std::size_t(index)] = std::move(points);
    MarkShapeDirty();
}

void PolygonCollider2D::SetPathCount(int count) {
    _paths.resize(std::size_t(std::max(0, count)));
    // At least one path remains, though it may be empty, so a count of 0 or less leaves one path.
    if (_paths.empty()) _paths.emplace_back();
    MarkShapeDirty();
}

void PolygonCollider2D::Describe(physics_detail::Geometry& out) const {
    for (const auto& path : _paths) {
        // Fewer than three points enclose no area; the path keeps its index in _paths but yields
        // no polygon.
        if (path.size() < 3) continue;
        std::vector<Vec2> p;
        p.reserve(path.size());
        for (Vec2 v : path) p.push_back(v + offset());
        out.polygons.push_back(std::move(p));
    }
}

// Edge

EdgeCollider2D::EdgeCollider2D() : _points{{-0.5f, 0}, {0.5f, 0}} {}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    _points = std::move(points);
    MarkShapeDirty();
}

void EdgeCollider2D::Describe(physics_detail::Geometry& out) const {
    // A chain needs at least one segment, so fewer than two points produce no geometry.
    if (_points.size() < 2) return;
    std::vector<Vec2> p;
    p.reserve(_points.size());
    for (Vec2 v : _points) p.push_back(v + offset());
    out.chains.push_back(std::move(p));
}

// Collision2D

GameObject& Collision2D::gameObject() const { return collider->gameObject(); }
Transform& Collision2D::transform() const { return collider->transform(); }

} // namespace engine
