/*
 * Keeps a rectangle's size and local position in step with its parent's rectangle. Setters call
 * Sync, change a layout field and then Refresh, which recomputes the size and passes a size change
 * down to child rectangles. The anchored position is not stored: it is the local position minus
 * _anchorRef, so both must be updated together.
 */
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 LerpV(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
} // namespace

RectTransform* RectTransform::parentRect() const {
    // The cast runs again only when the parent pointer changes; a parent that is not a rectangle
    // is remembered as null.
    if (_castParent != _parent) {
        _castParent = _parent;
        _parentRect = dynamic_cast<RectTransform*>(_parent);
    }
    return _parentRect;
}

Vec2 RectTransform::ParentSize() const {
    if (auto* p = parentRect()) {
        p->Sync();
        return p->_size;
    }
    return {};
}

Vec2 RectTransform::AnchorReference() const {
    Vec2 parentSize{}, parentMin{};
    if (auto* p = parentRect()) {
        p->Sync();
        parentSize = p->_size;
        // Parent space has its origin at the parent's pivot, so its lower-left corner is negative.
        // A 200-wide parent with pivot 0.5 starts at -100; anchors 0 and 1 with our pivot at 0.5
        // then give -100 + 200 * 0.5 = 0.
        parentMin = -Mul(p->_pivot, p->_size);
    }
    return parentMin + Mul(parentSize, LerpV(_anchorMin, _anchorMax, _pivot));
}

void RectTransform::SetPositionXY(Vec2 local) const {
    auto* self = const_cast<RectTransform*>(this);
    if (self->_localPosition.x == local.x && self->_localPosition.y == local.y) return;
    self->_localPosition.x = local.x;
    self->_localPosition.y = local.y;
    self->MarkDirty();
}

// With keepLocal false the anchored position survives and the local position shifts by the change
// of reference. With keepLocal true the local position stays and the anchored position takes up
// the difference.
void RectTransform::Refresh(bool keepLocal) const {
    const Vec2 parentSize = ParentSize();
    const Vec2 newSize = Mul(parentSize, _anchorMax - _anchorMin) + _sizeDelta;
    const Vec2 newRef = AnchorReference();
    const Vec2 local = _localPosition.xy();
    if (!keepLocal) SetPositionXY(newRef + (local - _anchorRef));
    _anchorRef = newRef;
    _refParent = parent();
    const bool first = !_synced;
    _synced = true;
    if (first || !(newSize == _size)) {
        _size = newSize;
        ++_sizeVersion;
        for (auto* c : children())
            if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->Refresh(false);
    }
}

void RectTransform::Sync() const {
    // Once in step, a rectangle stays so: parents push size, pivot and re-parenting changes
    // down at once. Only a new object (or one whose parent was set without a hook) catches up.
    if (_synced && _refParent == _parent) return;
    if (auto* p = parentRect()) p->Sync();
    // On the first sync _anchorRef is still zero, so a local position set earlier is taken as the
    // anchored position. Later syncs keep the local position.
    Refresh(_synced);
}

void RectTransform::OnParentChanged() {
    // The Transform has already placed us (world pose kept or local pose kept); only re-base.
    Refresh(true);
    for (auto* c : children())
        if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->Refresh(false);
}

void RectTransform::SetParent(Transform* newParent, bool worldPositionStays) {
    Sync();
    // Read before the move, because a new parent gives a new reference point and the same local
    // position would then mean another anchored position.
    const Vec2 ap = anchoredPosition();
    Transform::SetParent(newParent, worldPositionStays);
    if (!worldPositionStays) SetAnchoredPosition(ap);
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return _localPosition.xy() - _anchorRef;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    SetPositionXY(_anchorRef + v);
}

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, _anchorMax); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(_anchorMin, v); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Sync();
    if (min == _anchorMin && max == _anchorMax) return;
    _anchorMin = min;
    _anchorMax = max;
    Refresh(false);
}

void RectTransform::SetPivot(Vec2 v) {
    Sync();
    if (v == _pivot) return;
    _pivot = v;
    // A pivot change alone leaves the size as it was, so Refresh does not reach the children by
    // itself.
    Refresh(false);
    // Children are placed relative to our lower-left corner, which moved.
    for (auto* c : children())
        if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->Refresh(false);
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    if (v == _sizeDelta) return;
    _sizeDelta = v;
    Refresh(false);
}

Rect RectTransform::rect() const {
    Sync();
    return {-_pivot.x * _size.x, -_pivot.y * _size.y, _size.x, _size.y};
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(_sizeDelta, _pivot); }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(_sizeDelta, Vec2{1, 1} - _pivot); }

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5 and an
// offset of 10, the size delta loses 10 and the position gains 5.
void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 offset = v - offsetMin();
    const Vec2 ap = anchoredPosition();
    SetSizeDelta(_sizeDelta - offset);
    SetAnchoredPosition(ap + Mul(offset, Vec2{1, 1} - _pivot));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - offsetMax();
    const Vec2 ap = anchoredPosition();
    SetSizeDelta(_sizeDelta + offset);
    SetAnchoredPosition(ap + Mul(offset, _pivot));
}

std::array<Vec2, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vec2{r.x, r.y}, Vec2{r.x, r.yMax()}, Vec2{r.xMax(), r.yMax()}, Vec2{r.xMax(), r.y}};
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    // Fetching the corners syncs the rectangle, so it has to come before localToWorld is read.
    auto c = GetLocalCorners();
    const Affine2D& m = localToWorld();
    for (auto& p : c) p = m.Apply(p);
    return c;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = int(axis);
    Vec2 sd = _sizeDelta;
    Vec2 parentSize = ParentSize();
    Vec2 span = _anchorMax - _anchorMin;
    // The size delta is added to the anchor span: in a 400-wide parent with anchors 0.25 and 0.75,
    // a size of 300 needs a delta of 300 - 200 = 100.
    At(sd, a) = size - At(parentSize, a) * At(span, a);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.f : 0.f;
    Vec2 amin = _anchorMin, amax = _anchorMax;
    At(amin, axis) = anchor;
    // With both anchors on the same edge the span is zero, so the size delta on this axis is the
    // size itself.
    At(amax, axis) = anchor;
    Vec2 ap = anchoredPosition();
    SetAnchors(amin, amax);
    Vec2 sd = _sizeDelta;
    At(sd, axis) = size;
    SetSizeDelta(sd);
    Vec2 pv = _pivot;
    // The pivot is placed inwards from the edge: Right with inset 10, size 100 and pivot 0.5 gives
    // -10 - 50 = -60, Left gives 60. The other axis keeps its anchored position.
    At(ap, axis) = end ? -inset - size * (1 - At(pv, axis)) : inset + size * At(pv, axis);
    SetAnchoredPosition(ap);
}

} // namespace engine::ui
