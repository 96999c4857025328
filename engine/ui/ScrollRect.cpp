/*
 * Moves a content rectangle inside a view by drag, wheel and leftover speed, and brings it back at
 * the edges. The input handlers and LateUpdate share one path: UpdateBounds measures both
 * rectangles in view space, CalculateOffset tells what correction a proposed move needs, and
 * SetContentAnchoredPosition applies the result. The bounds are cached members, so they must be
 * refreshed before CalculateOffset reads them. A drag only places the content; LateUpdate derives
 * the speed from that movement, coasts or springs once the drag is over, and ends by raising the
 * change event.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {
namespace {
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float MinOf(Rect r, int axis) { return axis == 0 ? r.x : r.y; }
float SizeOf(Rect r, int axis) { return axis == 0 ? r.width : r.height; }

// One step of a critically damped spring: returns the new position and updates velocity in place.
// e approximates exp(-x), which keeps the step stable when dt is large. dt must be above zero
// because the overshoot branch divides by it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // A step that would pass the target lands exactly on it with zero velocity, so the return does
    // not swing beyond the edge.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = (output - target) / dt;
    }
    return output;
}
} // namespace

RectTransform& ScrollRect::viewRect() const {
    if (viewport) return *viewport;
    auto* rt = gameObject().transformAs<RectTransform>();
    if (!rt) throw std::logic_error("ScrollRect needs a RectTransform");
    return *rt;
}

void ScrollRect::UpdateBounds() const {
    RectTransform& view = viewRect();
    _viewBounds = view.rect();
    if (!content) {
        _contentBounds = {};
        return;
    }
    // Both rectangles are compared in view space. Taking the extremes of the transformed corners
    // gives an upright box even when the content is scaled or rotated.
    const Affine2D toView = view.worldToLocal() * content->localToWorld();
    content->rect();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 c : content->GetLocalCorners()) {
        const Vec2 p = toView.Apply(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view is treated as filling it, placed by its pivot.
    Vec2 size = hi - lo, center = (lo + hi) * 0.5f;
    const Vec2 pivot = content->pivot();
    for (int a = 0; a < 2; ++a) {
        // With a view 100 high, content 40 high and pivot y 1, excess is 60: the centre drops by
        // 60 * 0.5 = 30 and the size becomes 100, so the top edge stays put and the padding lies
        // below.
        const float excess = SizeOf(_viewBounds, a) - Get(size, a);
        if (excess > 0) {
            At(center, a) -= excess * (Get(pivot, a) - 0.5f);
            At(size, a) = SizeOf(_viewBounds, a);
        }
    }
    _contentBounds = {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
}

Rect ScrollRect::viewBounds() const {
    UpdateBounds();
    return _viewBounds;
}

Rect ScrollRect::contentBounds() const {
    UpdateBounds();
    return _contentBounds;
}

// Returns what must be added to a move of delta so that no gap shows between the content and the
// view's edge. With a view from 0 to 100 and content from 20 to 220 on x, minOffset is -20, so the
// content has to go 20 left. The 0.001 margin keeps rounding noise from counting as a gap.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 min = _contentBounds.min() + delta, max = _contentBounds.max() + delta;
    if (horizontal) {
        const float maxOffset = _viewBounds.xMax() - max.x;
        const float minOffset = _viewBounds.x - min.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        const float maxOffset = _viewBounds.yMax() - max.y;
        const float minOffset = _viewBounds.y - min.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

// Shortens the distance past the edge so that it grows ever more slowly and stays below viewSize.
// With a view of 100, being 100 over gives (1 - 1 / 1.55) * 100, about 35.5.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    const float s = overStretching < 0 ? -1.f : 1.f;
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * s;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    if (!content) return;
    const Vec2 cur = content->anchoredPosition();
    // An axis that is switched off keeps its current coordinate, whatever the caller computed.
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (!(p == cur)) {
        content->SetAnchoredPosition(p);
        UpdateBounds();
    }
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content || _dragging) return;
    UpdateBounds();
    // The wheel turned away shows what lies above: the content goes down.
    Vec2 delta{e.scrollDelta.x, -e.scrollDelta.y};
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    _velocity = {};
    Vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // The wheel stops at the edge in elastic mode too, without stretching. CalculateOffset takes a
    // move relative to the measured bounds, hence the subtraction.
    position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
    e.Use();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    // A press halts coasting content at once, before it is known whether a drag will follow.
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !isActiveAndEnabled() || !content) return;
    UpdateBounds();
    _pointerStartLocal = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera, _pointerStartLocal);
    // OnDrag adds the pointer's whole travel to this start position, so errors do not build up
    // from event to event.
    _contentStartPosition = content->anchoredPosition();
    _dragging = true;
    _dragPointer = e.pointerId;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || e.button != InputButton::Left || !isActiveAndEnabled() || !content) return;
    if (e.pointerId != _dragPointer) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera, local)) return;
    UpdateBounds();
    Vec2 position = _contentStartPosition + (local - _pointerStartLocal);
    Vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // The offset has just put the content back on the edge; this lets it out again by the
    // shortened distance. An offset of -100 in a view of 100 leaves it about 35.5 past the edge.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, _viewBounds.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, _viewBounds.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    // Lifting another finger does not end the drag. The velocity is kept, so that LateUpdate can
    // coast on it.
    if (e.pointerId != _dragPointer && _dragPointer != -1) return;
    _dragging = false;
    _dragPointer = -1;
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    // A zero move measures how far the content is past its edge right now.
    const Vec2 offset = CalculateOffset({});
    if (dt > 0 && !_dragging && (!(offset == Vec2{}) || !(_velocity == Vec2{}))) {
        Vec2 position = content->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && Get(offset, a) != 0) {
                float speed = Get(_velocity, a);
                // The spring starts from the current velocity, so a fling that runs over the edge
                // slows down and turns back smoothly. It works with inertia off as well.
                At(position, a) = SmoothDamp(Get(position, a), Get(position, a) + Get(offset, a), speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(_velocity, a) = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: at 0.135,
                // a speed of 1000 falls to 135 after one second, however many frames that took.
                // Speeds below 1 are cut to zero so that the motion ends.
                At(_velocity, a) *= std::pow(decelerationRate, dt);
                if (std::fabs(Get(_velocity, a)) < 1) At(_velocity, a) = 0;
                At(position, a) += Get(_velocity, a) * dt;
            } else {
                At(_velocity, a) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            const Vec2 o = CalculateOffset(position - content->anchoredPosition());
            position += o;
        }
        SetContentAnchoredPosition(position);
    }
    // _prevPosition still holds the last reported position here, so this must run before
    // ReportIfChanged overwrites it. Blending by dt * 10 smooths out uneven pointer events.
    if (_dragging && inertia && dt > 0) {
        const Vec2 newVelocity = (content->anchoredPosition() - _prevPosition) / dt;
        _velocity = Vec2::Lerp(_velocity, newVelocity, std::min(1.f, dt * 10));
    }
    ReportIfChanged();
}

void ScrollRect::ReportIfChanged() {
    if (!content) return;
    UpdateBounds();
    const Vec2 pos = content->anchoredPosition();
    if (!_hasPrev || !(pos == _prevPosition) || !(_viewBounds == _prevViewBounds) || !(_contentBounds == _prevContentBounds)) {
        // The first pass after enabling only stores a baseline and raises nothing. The new state
        // is stored before the event goes out, so a handler that calls back in does not report the
        // same change again.
        const bool first = !_hasPrev;
        _prevPosition = pos;
        _prevViewBounds = _viewBounds;
        _prevContentBounds = _contentBounds;
        _hasPrev = true;
        if (!first) onValueChanged.Invoke(normalizedPosition());
    }
}

float ScrollRect::horizontalNormalizedPosition() const {
    UpdateBounds();
    // With nothing to scroll the division below would be by about zero, so the answer is just one
    // end or the other.
    if (_contentBounds.width <= _viewBounds.width + 0.001f) return _viewBounds.x > _contentBounds.x ? 1.f : 0.f;
    return (_viewBounds.x - _contentBounds.x) / (_contentBounds.width - _viewBounds.width);
}

float ScrollRect::verticalNormalizedPosition() const {
    UpdateBounds();
    if (_contentBounds.height <= _viewBounds.height + 0.001f) return _viewBounds.y > _contentBounds.y ? 1.f : 0.f;
    // With the view starting at 0 and 100 high, and content starting at -150 and 300 high, this is
    // 150 / 200 = 0.75.
    return (_viewBounds.y - _contentBounds.y) / (_contentBounds.height - _viewBounds.height);
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    if (!content) return;
    // Pending layout changes must be applied first, or the hidden length would come from an
    // outdated content size.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    UpdateBounds();
    const float hidden = SizeOf(_contentBounds, axis) - SizeOf(_viewBounds, axis);
    // For value 0.25 with content 300 and view 100, hidden is 200 and the content must start 50
    // before the view. The value is not clamped here.
    const float contentMin = MinOf(_viewBounds, axis) - value * hidden;
    Vec2 ap = content->anchoredPosition();
    // The content's own space is scaled relative to the view; bounds are in view units.
    const Affine2D parentToWorld = content->parent() ? content->parent()->localToWorld() : Affine2D::Identity();
    const Affine2D toView = viewRect().worldToLocal() * parentToWorld;
    const float scale = axis == 0 ? toView.a : toView.d;
    // The distance is in view units and is divided by the scale to get anchored units: at scale 2,
    // a move of 50 in the view is 25 here.
    const float newValue = Get(ap, axis) + (contentMin - MinOf(_contentBounds, axis)) / (scale != 0 ? scale : 1);
    if (std::fabs(Get(ap, axis) - newValue) > 0.01f) {
        At(ap, axis) = newValue;
        content->SetAnchoredPosition(ap);
        At(_velocity, axis) = 0;
        UpdateBounds();
    }
}

// Makes the next ReportIfChanged take a fresh baseline instead of comparing with the state from
// before the disable.
void ScrollRect::OnEnable() { _hasPrev = false; }

void ScrollRect::OnDisable() {
    _dragging = false;
    _dragPointer = -1;
    _velocity = {};
}

} // namespace engine::ui
