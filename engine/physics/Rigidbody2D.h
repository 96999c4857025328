#pragma once
// A simulated body. Dynamic bodies are moved by forces, contacts and gravity; kinematic ones by
// their velocity and MovePosition only; static ones not at all. Colliders on the object and its
// children (that have no body of their own) move with it. Angles are degrees, angular velocity
// degrees per second. Disabling the component takes the body out of the simulation.
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"

namespace engine {

class Collider2D;
namespace physics_detail { struct BodyState; struct Access; }

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class CollisionDetectionMode2D { Discrete, Continuous };

// Constraint bits; FreezeRotation is the same as freezeRotation.
enum RigidbodyConstraints2D : int {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = FreezePositionX | FreezePositionY,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody2D : public Behaviour {
public:
    static constexpr ComponentFamily kFamily = ComponentFamily::Physics;
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return _type; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return _type == RigidbodyType2D::Kinematic; }
    void SetKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
    bool simulated() const { return enabled(); }
    void SetSimulated(bool simulated) { SetEnabled(simulated); }

    // Pose of the body; setting it teleports the body and its transform at once.
    Vec2 position() const;
    void SetPosition(Vec2 position);
    float rotation() const;
    void SetRotation(float degrees);
    // Moves the body there during the next physics step, sweeping through contacts on the way.
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);

    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    float gravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);

    // Mass is 1 unless set, or taken from the colliders' area and density with useAutoMass.
    float mass() const;
    void SetMass(float mass);
    bool useAutoMass() const { return _autoMass; }
    void SetUseAutoMass(bool autoMass);
    // Local centre of mass; the shapes' centroid unless set.
    Vec2 centerOfMass() const;
    void SetCenterOfMass(Vec2 local);
    void ResetCenterOfMass();
    Vec2 worldCenterOfMass() const;
    float inertia() const;

    bool freezeRotation() const { return (_constraints & FreezeRotation) != 0; }
    void SetFreezeRotation(bool freeze);
    int constraints() const { return _constraints; }
    void SetConstraints(int constraints);
    CollisionDetectionMode2D collisionDetectionMode() const { return _detection; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
    // Kinematic bodies also collide (with callbacks) with static and kinematic colliders.
    bool useFullKinematicContacts() const { return _fullKinematicContacts; }
    void SetUseFullKinematicContacts(bool full) { _fullKinematicContacts = full; }

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddRelativeForce(Vec2 localForce, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    // Torque in the mass-distance units of the body; positive turns counter-clockwise.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    // Whether any attached collider contains the point.
    bool OverlapPoint(Vec2 point) const;
    std::vector<Collider2D*> attachedColliders() const;
    Vec2 GetPointVelocity(Vec2 worldPoint) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct physics_detail::Access;
    void ApplyMass();

    RigidbodyType2D _type = RigidbodyType2D::Dynamic;
    float _drag = 0, _angularDrag = 0.05f, _gravityScale = 1, _mass = 1;
    bool _autoMass = false, _customCenter = false, _fullKinematicContacts = false;
    Vec2 _center{};
    int _constraints = RigidbodyConstraintsNone;
    CollisionDetectionMode2D _detection = CollisionDetectionMode2D::Discrete;
    // Values set while the body is not in the world, applied when it joins.
    Vec2 _pendingVelocity{};
    float _pendingAngular = 0;
    std::unique_ptr<physics_detail::BodyState> _state;
};

} // namespace engine
