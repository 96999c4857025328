#pragma once
// What a collision callback receives. Every value is from the receiver's side: `collider` is the
// other collider, `otherCollider` the receiver's own; normals point from the other collider
// towards the receiver; relativeVelocity is the receiver's velocity minus the other's, taken
// before the step that made the contact.
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;
    float separation = 0;       // negative while the shapes overlap
    float normalImpulse = 0;
    float tangentImpulse = 0;
    Vec2 relativeVelocity;
    Collider2D* collider = nullptr;       // the other
    Collider2D* otherCollider = nullptr;  // the receiver's
};

class Collision2D {
public:
    Collider2D* collider = nullptr;        // the other collider
    Collider2D* otherCollider = nullptr;   // the receiver's collider
    Rigidbody2D* rigidbody = nullptr;      // the other's body, or null for a plain static collider
    Rigidbody2D* otherRigidbody = nullptr;
    Vec2 relativeVelocity;
    std::vector<ContactPoint2D> contacts;

    int contactCount() const { return int(contacts.size()); }
    const ContactPoint2D& GetContact(int index) const { return contacts.at(std::size_t(index)); }
    GameObject& gameObject() const;  // the other's object
    Transform& transform() const;
};

} // namespace engine
