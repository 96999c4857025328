/*
 * Carries a game object's body settings and motion over to a Box2D body that the physics world
 * creates and removes as the component is enabled and disabled. Setters store their value here or
 * in the shared body state and pass it on when a body exists, so most of them work before it does.
 * Pose getters trust the body until the transform's version moves past the last synced one.
 * Mass-related setters end in one routine that rebuilds mass, centre and inertia from the
 * fixtures, and code that depends on those first lets waiting shapes be built.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::PhysicsWorld;
using physics_detail::ToB2;

namespace {

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    }
    // Reached only by a value outside the three enumerators.
    return b2_dynamicBody;
}

} // namespace

// The id comes from the world's rising counter, so it follows construction order.
Rigidbody2D::Rigidbody2D() : _state(std::make_unique<physics_detail::BodyState>()) {
    _state->owner = this;
    _state->id = PhysicsWorld::Get().NextId();
    SetFamily(ComponentFamily::Physics);
}

// A body still in the world must leave it here, because its state points back at this object
// through a raw owner pointer.
Rigidbody2D::~Rigidbody2D() {
    if (_state && _state->body) PhysicsWorld::Get().RemoveBody(*this);
}

void Rigidbody2D::Awake() {}
void Rigidbody2D::OnEnable() { PhysicsWorld::Get().AddBody(*this); }
void Rigidbody2D::OnDisable() { PhysicsWorld::Get().RemoveBody(*this); }
void Rigidbody2D::OnDestroy() {}

// Applies velocities stored while there was no body, turning degrees into radians. It needs no
// type check, since Box2D ignores velocities on static bodies.
void physics_detail::Access::PushPending(Rigidbody2D& r) {
    b2Body* b = r._state->body;
    if (!b) return;
    b->SetLinearVelocity(ToB2(r._pendingVelocity));
    b->SetAngularVelocity(r._pendingAngular * MathUtil::Deg2Rad);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == _type) return;
    _type = type;
    if (b2Body* b = _state->body) {
        b->SetType(ToB2(type));
        // SetType makes Box2D recompute mass from the shapes, which drops a set mass or centre, so
        // they are applied again.
        ApplyMass();
        // New contacts are then found in the coming step rather than one step later.
        b->SetTransform(b->GetPosition(), b->GetAngle());
        b->SetAwake(type != RigidbodyType2D::Static);
        PhysicsWorld::Get().MarkTouched();
        PhysicsWorld::Get().MarkRolesChanged();
    }
}

// A transform the game moved since the last sync is where the body is about to be.
Vec2 Rigidbody2D::position() const {
    if (_state->body && transform().version() == _state->syncedVersion) return FromB2(_state->body->GetPosition());
    return transform().position().xy();
}

// Teleports transform and body together, keeping the transform's z.
void Rigidbody2D::SetPosition(Vec2 p) {
    Vec3 old = transform().position();
    transform().SetPosition({p.x, p.y, old.z});
    if (b2Body* b = _state->body) {
        b->SetTransform(ToB2(p), b->GetAngle());
        PhysicsWorld::Get().MarkTouched();
        if (_type != RigidbodyType2D::Static) b->SetAwake(true);
        PhysicsWorld::Get().MarkMoved(*_state);
        // Must follow the transform change: with an older version stored, the next sync would see
        // a difference and move the body again.
        _state->syncedVersion = transform().version();
        b2AABB box;
        // Starts as a 0.02 wide square around the target, so the box is valid even for a body
        // without fixtures.
        box.lowerBound = ToB2(p) - b2Vec2(0.01f, 0.01f);
        box.upperBound = ToB2(p) + b2Vec2(0.01f, 0.01f);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, b->GetTransform(), 0);
            box.Combine(a);
        }
        PhysicsWorld::Get().WakeOverlapping(box);
    }
}

float Rigidbody2D::rotation() const {
    // Box2D does not wrap its angle, so a body that keeps turning can report more than 360
    // degrees.
    if (_state->body && transform().version() == _state->syncedVersion) return _state->body->GetAngle() * MathUtil::Rad2Deg;
    return transform().rotationZ();
}

void Rigidbody2D::SetRotation(float degrees) {
    transform().SetRotationZ(degrees);
    if (b2Body* b = _state->body) {
        b->SetTransform(b->GetPosition(), degrees * MathUtil::Deg2Rad);
        PhysicsWorld::Get().MarkTouched();
        if (_type != RigidbodyType2D::Static) b->SetAwake(true);
        PhysicsWorld::Get().MarkMoved(*_state);
        _state->syncedVersion = transform().version();
    }
}

// Only records the target, with or without a body; a second call before it is used replaces the
// first.
void Rigidbody2D::MovePosition(Vec2 p) {
    _state->hasMove = true;
    _state->moveTarget = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
    _state->hasRotate = true;
    _state->rotateTarget = degrees;
}

Vec2 Rigidbody2D::velocity() const {
    if (_state->body) return FromB2(_state->body->GetLinearVelocity());
    return _pendingVelocity;
}

// The value is stored even when the body is static, but only a moving type passes it on. A zero
// velocity does not wake a sleeping body.
void Rigidbody2D::SetVelocity(Vec2 v) {
    _pendingVelocity = v;
    if (b2Body* b = _state->body) {
        if (_type == RigidbodyType2D::Static) return;
        b->SetLinearVelocity(ToB2(v));
        if (v.SqrLength() > 0) b->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() const {
    if (_state->body) return _state->body->GetAngularVelocity() * MathUtil::Rad2Deg;
    return _pendingAngular;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    _pendingAngular = degreesPerSecond;
    if (b2Body* b = _state->body) {
        if (_type == RigidbodyType2D::Static) return;
        b->SetAngularVelocity(degreesPerSecond * MathUtil::Deg2Rad);
        if (degreesPerSecond != 0) b->SetAwake(true);
    }
}

void Rigidbody2D::SetDrag(float drag) {
    // Negative damping would speed the body up, so it is clamped to 0.
    _drag = std::max(0.f, drag);
    if (_state->body) _state->body->SetLinearDamping(_drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    _angularDrag = std::max(0.f, drag);
    if (_state->body) _state->body->SetAngularDamping(_angularDrag);
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (_state->body) {
        _state->body->SetGravityScale(scale);
        // A sleeping body is not integrated and would not feel the new gravity until something
        // woke it.
        _state->body->SetAwake(_type != RigidbodyType2D::Static);
    }
}

float Rigidbody2D::mass() const {
    PhysicsWorld::Get().SyncIfPending();
    // Box2D reports 0 for static and kinematic bodies, so those return the set mass instead.
    if (_state->body && _type == RigidbodyType2D::Dynamic) return _state->body->GetMass();
    return _mass;
}

void Rigidbody2D::SetMass(float mass) {
    // The floor keeps 0 away from Box2D, which would turn it into a mass of 1.
    _mass = std::max(1e-4f, mass);
    ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool autoMass) {
    _autoMass = autoMass;
    ApplyMass();
}

Vec2 Rigidbody2D::centerOfMass() const {
    PhysicsWorld::Get().SyncIfPending();
    if (_state->body) return FromB2(_state->body->GetLocalCenter());
    return _center;
}

void Rigidbody2D::SetCenterOfMass(Vec2 local) {
    _center = local;
    _customCenter = true;
    ApplyMass();
}

void Rigidbody2D::ResetCenterOfMass() {
    _customCenter = false;
    ApplyMass();
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    PhysicsWorld::Get().SyncIfPending();
    if (_state->body) return FromB2(_state->body->GetWorldCenter());
    return transform().TransformPoint(_center);
}

float Rigidbody2D::inertia() const {
    PhysicsWorld::Get().SyncIfPending();
    if (!_state->body) return 0;
    b2Body* b = _state->body;
    // GetInertia is about the body's origin; subtracting mass times squared centre distance gives
    // it about the centre of mass. Inertia 6, mass 4 and centre (1, 0) give 2.
    return b->GetInertia() - b->GetMass() * b2Dot(b->GetLocalCenter(), b->GetLocalCenter());
}

// Box2D derives mass from the shapes' density; without auto mass the body keeps its set mass and
// the shapes only give the centre and the shape of the inertia.
void Rigidbody2D::ApplyMass() {
    b2Body* b = _state->body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Starts again from the fixtures, so an earlier override is not scaled a second time.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    bool hasShapeMass = false;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (f->GetDensity() > 0) hasShapeMass = true;
    float autoMass = hasShapeMass ? md.mass : 0.f;
    float iCenterAuto = autoMass > 0 ? md.I - md.mass * b2Dot(md.center, md.center) : 0.f;
    // Auto mass falls back to 1 when no fixture has density.
    float m = _autoMass ? (autoMass > 0 ? autoMass : 1.f) : _mass;
    b2Vec2 c = _customCenter ? ToB2(_center) : md.center;
    // Inertia scales with mass. Shapes of mass 2, centre (1, 0) and origin inertia 3 have 3 - 2 =
    // 1 about their centre; a set mass of 4 makes that 2.
    float iCenter = autoMass > 0 ? iCenterAuto * (m / autoMass) : 0.f;
    // Parallel axis shift to the custom centre: with (2, 0) in that example, 2 + 4 * 1 = 6.
    if (_customCenter && iCenter > 0) iCenter += m * (c - md.center).LengthSquared();
    b2MassData out;
    out.mass = m;
    out.center = c;
    // SetMassData expects inertia about the origin, so the example ends at 6 + 4 * 4 = 22. Zero
    // leaves the body unable to turn under torque.
    out.I = iCenter > 0 ? iCenter + m * b2Dot(c, c) : 0.f;
    b->SetMassData(&out);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    SetConstraints(freeze ? (_constraints | FreezeRotation) : (_constraints & ~FreezeRotation));
}

void Rigidbody2D::SetConstraints(int constraints) {
    _constraints = constraints;
    if (b2Body* b = _state->body) {
        b->SetFixedRotation((constraints & FreezeRotation) != 0);
        // Changing fixed rotation resets Box2D's mass data, so this has to come after it.
        ApplyMass();
        // Each call takes the current position as the frozen one, including calls that only change
        // rotation.
        _state->frozenPosition = b->GetPosition();
    }
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    _detection = mode;
    // A bullet is also swept against other dynamic bodies, not just static ones.
    if (_state->body) _state->body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    // Mass and inertia must come from the shapes made since the last step.
    PhysicsWorld::Get().SyncIfPending();
    b2Body* b = _state->body;
    if (!b || _type != RigidbodyType2D::Dynamic) return;
    // A force gathers until the step and acts over its duration; an impulse changes velocity at
    // once, so 10 on mass 2 adds 5.
    if (mode == ForceMode2D::Force) b->ApplyForceToCenter(ToB2(force), true);
    else b->ApplyLinearImpulseToCenter(ToB2(force), true);
}

void Rigidbody2D::AddRelativeForce(Vec2 localForce, ForceMode2D mode) {
    b2Body* b = _state->body;
    if (!b) return;
    // Only the body's rotation is applied: turned by 90 degrees, local (1, 0) pushes along (0, 1).
    AddForce(FromB2(b->GetWorldVector(ToB2(localForce))), mode);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    // Mass and inertia must come from the shapes made since the last step.
    PhysicsWorld::Get().SyncIfPending();
    b2Body* b = _state->body;
    if (!b || _type != RigidbodyType2D::Dynamic) return;
    // Off the centre of mass this also adds spin: (0, 1) applied one unit to its right gives a
    // torque of 1.
    if (mode == ForceMode2D::Force) b->ApplyForce(ToB2(force), ToB2(worldPoint), true);
    else b->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    // Mass and inertia must come from the shapes made since the last step.
    PhysicsWorld::Get().SyncIfPending();
    b2Body* b = _state->body;
    if (!b || _type != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Force) b->ApplyTorque(torque, true);
    else b->ApplyAngularImpulse(torque, true);
}

bool Rigidbody2D::IsAwake() const { return _state->body && _state->body->IsAwake(); }
void Rigidbody2D::WakeUp() { if (_state->body && _type != RigidbodyType2D::Static) _state->body->SetAwake(true); }
// Box2D zeroes velocities and gathered forces on sleep, so waking does not resume the old motion.
void Rigidbody2D::Sleep() { if (_state->body) _state->body->SetAwake(false); }

bool Rigidbody2D::OverlapPoint(Vec2 point) const {
    for (Collider2D* c : attachedColliders())
        if (c->OverlapPoint(point)) return true;
    return false;
}

std::vector<Collider2D*> Rigidbody2D::attachedColliders() const {
    PhysicsWorld::Get().SyncIfPending();
    // Returns a copy, so the caller's list does not change when colliders attach or detach later.
    return _state->colliders;
}

Vec2 Rigidbody2D::GetPointVelocity(Vec2 worldPoint) const {
    // Without a body the result is zero, even if a velocity is stored for later.
    if (!_state->body) return {};
    return FromB2(_state->body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
}

} // namespace engine
