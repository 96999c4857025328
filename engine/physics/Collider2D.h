#pragma once
// Colliders. A collider joins the nearest Rigidbody2D on its object or a parent; without one it
// is a static collider that follows its transform when the game moves it.
//
// Shapes scale with the object: the local shape (offset, radius, size, points) is mapped through
// the object's world transform relative to its body, so a child collider or a scaled object gets
// the shape it is drawn with. A circle takes the larger of the two axis scales.
//
// Disabling a collider, or deactivating its object, ends its contacts at once: the exit
// callbacks run then (to the sides that are still active), unless
// Physics2D::SetCallbacksOnDisable(false).
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsMaterial2D.h"

namespace engine {

class Rigidbody2D;
namespace physics_detail { struct ColliderState; struct Access; struct Geometry; }

class Collider2D : public Behaviour {
public:
    static constexpr ComponentFamily kFamily = ComponentFamily::Physics;
    ~Collider2D() override;

    bool isTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    Vec2 offset() const { return _offset; }
    void SetOffset(Vec2 offset);
    const PhysicsMaterial2D& sharedMaterial() const { return _material; }
    void SetMaterial(PhysicsMaterial2D material);
    // Mass per unit area, used when the body computes its mass from its shapes.
    float density() const { return _density; }
    void SetDensity(float density);

    // The body this collider moves with; null for a plain static collider.
    Rigidbody2D* attachedRigidbody() const;
    // World-space bounding box of the shape (empty when the collider is not in the world).
    Rect bounds() const;
    // Whether the shape contains the world point.
    bool OverlapPoint(Vec2 point) const;
    // Nearest point of the shape to `point`; the point itself when inside, or when the collider is
    // not in the world.
    Vec2 ClosestPoint(Vec2 point) const;
    // Touching (or overlapping, for triggers) as of the last physics step.
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(int layerMask = -1) const;

    // Physics bookkeeping: order of creation, the same on every run with the same build order.
    unsigned long long physicsId() const { return _physicsId; }

protected:
    Collider2D();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The shape's geometry changed: rebuilt before the next step or query.
    void MarkShapeDirty();
    // The shape in local space, offset applied.
    virtual void Describe(physics_detail::Geometry& out) const = 0;

private:
    friend struct physics_detail::Access;
    bool _isTrigger = false;
    Vec2 _offset{};
    PhysicsMaterial2D _material{};
    float _density = 1.f;
    unsigned long long _physicsId = 0;
    std::unique_ptr<physics_detail::ColliderState> _state;
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    void Describe(physics_detail::Geometry& out) const override;

private:
    float _radius = 0.5f;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return _size; }
    void SetSize(Vec2 size);

protected:
    void Describe(physics_detail::Geometry& out) const override;

private:
    Vec2 _size{1, 1};
};

// Closed outlines; concave ones are split into convex parts.
class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D();
    int pathCount() const { return int(_paths.size()); }
    const std::vector<Vec2>& GetPath(int index) const { return _paths.at(std::size_t(index)); }
    void SetPath(int index, std::vector<Vec2> points);
    void SetPathCount(int count);
    // One path, as most shapes have.
    const std::vector<Vec2>& points() const { return _paths.at(0); }
    void SetPoints(std::vector<Vec2> points) { SetPath(0, std::move(points)); }

protected:
    void Describe(physics_detail::Geometry& out) const override;

private:
    std::vector<std::vector<Vec2>> _paths;
};

// An open chain of two-sided segments (walls, trails).
class EdgeCollider2D : public Collider2D {
public:
    EdgeCollider2D();
    const std::vector<Vec2>& points() const { return _points; }
    void SetPoints(std::vector<Vec2> points);
    int edgeCount() const { return _points.size() < 2 ? 0 : int(_points.size()) - 1; }

protected:
    void Describe(physics_detail::Geometry& out) const override;

private:
    std::vector<Vec2> _points;
};

} // namespace engine
