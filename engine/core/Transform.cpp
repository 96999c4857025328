/*
 * Computes 2D world poses from local ones through the parent chain, on demand. Setters write only
 * local values and call MarkDirty, which flags the whole subtree; the next read of localToWorld
 * rebuilds the matrix, parents first, and caches it. World-space setters convert into the parent's
 * space and store the local result. z position and the Euler angles are carried beside the matrix
 * as plain sums. Parent and child links are raw pointers that SetParent must change on both sides
 * together.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
// Does not stop at children that are already dirty, because each version in the subtree has to
// change on every move.
void Transform::MarkDirty() {
    _dirty = true;
    _inverseDirty = true;
    ++_version;
    for (auto* c : _children) c->MarkDirty();
}

const Affine2D& Transform::localToWorld() const {
    if (_dirty) {
        Affine2D local = Affine2D::TRS(_localPosition.xy(), _localEuler.z, _localScale.xy());
        if (_parent) {
            // This call also refreshes the parent's _worldZ and angles, so it must come before
            // they are read below. Angles add without wrapping: a parent at 350 and a child at 20
            // give 370.
            _world = _parent->localToWorld() * local;
            _worldZ = _parent->_worldZ + _localPosition.z;
            _worldRotZ = _parent->_worldRotZ + _localEuler.z;
            _worldRotX = _parent->_worldRotX + _localEuler.x;
            _worldRotY = _parent->_worldRotY + _localEuler.y;
        } else {
            _world = local;
            _worldZ = _localPosition.z;
            _worldRotZ = _localEuler.z;
            _worldRotX = _localEuler.x;
            _worldRotY = _localEuler.y;
        }
        _dirty = false;
    }
    return _world;
}

const Affine2D& Transform::worldToLocal() const {
    const Affine2D& world = localToWorld();
    // Has its own flag, so reading only the world matrix never pays for an inversion.
    if (_inverseDirty) {
        _inverse = world.Inverse();
        _inverseDirty = false;
    }
    return _inverse;
}

void Transform::SetLocalPosition(Vec3 p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(Vec3 e) {
    _localEuler = e;
    MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
    _localScale = s;
    MarkDirty();
}

Vec3 Transform::position() const {
    const auto& m = localToWorld();
    return {m.tx, m.ty, _worldZ};
}

void Transform::SetPosition(Vec3 p) {
    if (_parent) {
        Vec2 local = _parent->worldToLocal().Apply(p.xy());  // the parent's world pose is up to date too
        // z is a plain offset, untouched by scale: with the parent at 5, a world z of 7 is stored
        // as 2.
        _localPosition = {local.x, local.y, p.z - _parent->_worldZ};
    } else {
        _localPosition = p;
    }
    MarkDirty();
}

Vec3 Transform::eulerAngles() const {
    localToWorld();
    return {_worldRotX, _worldRotY, _worldRotZ};
}

void Transform::SetEulerAngles(Vec3 e) {
    if (_parent) {
        Vec3 pe = _parent->eulerAngles();
        _localEuler = e - pe;
    } else {
        _localEuler = e;
    }
    MarkDirty();
}

void Transform::SetRotationZ(float degrees) {
    Vec3 e = eulerAngles();
    e.z = degrees;
    SetEulerAngles(e);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = _localScale;
    // A product per axis that ignores rotation: 2 under a parent of 3 gives 6.
    for (auto* p = _parent; p; p = p->_parent) s = Vec3::Scale(s, p->_localScale);
    return s;
}

Vec2 Transform::right() const { return localToWorld().ApplyVector({1, 0}).Normalized(); }
Vec2 Transform::up() const { return localToWorld().ApplyVector({0, 1}).Normalized(); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && (parent == this || parent->IsChildOf(this))) return;  // no cycles
    const bool wasActive = gameObject().activeInHierarchy();
    // Read before the links change, since afterwards the same calls would measure against the new
    // parent.
    Vec3 wp = position(), we = eulerAngles(), ws = lossyScale();
    Scene* oldScene = gameObject().scene();
    if (_parent) std::erase(_parent->_children, this);
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    // A transform that becomes a root needs a scene of its own, so it gets the one read before it
    // was detached.
    if (!_parent) World::SetSceneOf(gameObject(), oldScene);
    else World::MarkFindableChanged();  // the subtree now stands in its new root's scene
    if (worldPositionStays) {
        Vec3 ps = parent ? parent->lossyScale() : Vec3::One();
        // Divides out the new parent's scale: a world scale of 6 under a parent of 2 becomes 3. An
        // axis where the parent is 0 keeps the world value, avoiding a division by zero.
        _localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
        MarkDirty();
        SetEulerAngles(we);
        SetPosition(wp);
    } else {
        MarkDirty();
    }
    OnParentChanged();
    const bool nowActive = gameObject().activeInHierarchy();
    if (wasActive != nowActive) World::OnActiveChanged(gameObject(), nowActive);
}

// Follows only the first child matching each path part; if the rest is not found below it, later
// siblings of the same name are not tried.
Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto* c : _children)
        if (c->gameObject().Name() == head)
            return slash == std::string::npos ? c : c->Find(path.substr(slash + 1));
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& v = _parent->_children;
    return int(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& v = _parent->_children;
    std::erase(v, this);
    // Clamped after the removal, so the size is one less: among three siblings, index 3 becomes 2,
    // the end. SetAsLastSibling relies on this.
    index = std::clamp(index, 0, int(v.size()));
    v.insert(v.begin() + index, this);
    // The pose is unchanged, so the cached matrices stay valid and only this version moves.
    ++_version;
}

void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(int(_parent->_children.size()));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

// Counts a transform as a child of itself, and any deeper descendant too.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

} // namespace engine
