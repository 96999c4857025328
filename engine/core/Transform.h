#pragma once
// Position, rotation (Euler degrees) and scale, with a parent, children and sibling order.
// The world is 2D: x and y rotations do not turn the plane, renderers draw them as a squash by
// their cosine; z rotation and x/y scale compose through the hierarchy as a 2D affine matrix.
#include <vector>

#include "engine/base/Affine2D.h"
#include "engine/base/Types.h"
#include "engine/core/Component.h"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;

    Transform* parent() const { return _parent; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return _children; }
    int childCount() const { return int(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(std::size_t(index)); }
    Transform* Find(const std::string& childName) const;  // direct child by name; "a/b" paths
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* root();
    bool IsChildOf(const Transform* other) const;

    Vec3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p);
    Vec3 localEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vec3 e);
    Vec3 localScale() const { return _localScale; }
    void SetLocalScale(Vec3 s);

    Vec3 position() const;
    void SetPosition(Vec3 p);
    Vec3 eulerAngles() const;  // world; z composes through parents
    void SetEulerAngles(Vec3 e);
    float rotationZ() const { return eulerAngles().z; }
    void SetRotationZ(float degrees);
    Vec3 lossyScale() const;

    Vec2 right() const;  // world x axis, unit length
    Vec2 up() const;
    void Translate(Vec3 delta) { SetPosition(position() + delta); }
    void Rotate(float degreesZ) { SetLocalEulerAngles(_localEuler + Vec3{0, 0, degreesZ}); }

    const Affine2D& localToWorld() const;
    // Kept with the world matrix until it moves: children placed in world space ask for it often.
    const Affine2D& worldToLocal() const;
    Vec2 TransformPoint(Vec2 local) const { return localToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return worldToLocal().Apply(world); }

    // Bumped whenever this transform or a parent moves (at once, down the tree); renderers and
    // physics compare it, so reading it computes nothing.
    unsigned version() const { return _version; }

protected:
    friend class GameObject;
    friend class World;
    friend struct WorldInternal;
    void MarkDirty();
    // Hook for subclasses (rect transforms) that derive the local pose from layout.
    virtual void OnParentChanged() {}

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vec3 _localPosition{};
    Vec3 _localEuler{};
    Vec3 _localScale{1, 1, 1};
    mutable Affine2D _world{};
    mutable Affine2D _inverse{};
    mutable bool _dirty = true;
    mutable bool _inverseDirty = true;
    mutable unsigned _version = 1;
    mutable float _worldZ = 0, _worldRotZ = 0, _worldRotX = 0, _worldRotY = 0;
};

} // namespace engine
