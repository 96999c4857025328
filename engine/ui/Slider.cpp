/*
 * Turns a pointer position into a value between two limits and shows it by moving the anchors of a
 * fill and a handle. A drag becomes a fraction of the track, then a value through
 * SetNormalizedValue, and changes end up in Set, which clamps, redraws and notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {
namespace {
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
} // namespace

int Slider::axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
bool Slider::reverseValue() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

float Slider::ClampValue(float v) const {
    // The limits may be given in either order, while std::clamp needs the lower one first.
    float c = std::clamp(v, std::min(_min, _max), std::max(_min, _max));
    if (wholeNumbers) c = std::round(c);
    return c;
}

void Slider::SetMinValue(float v) {
    _min = v;
    Set(_value, true);
    // Set returns early when the value still fits, yet its place in the range has moved: value 5
    // goes from 0.5 in 0..10 to about 0.17 in 4..10.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    _max = v;
    Set(_value, true);
    UpdateVisuals();
}

float Slider::value() const { return wholeNumbers ? std::round(_value) : _value; }

float Slider::normalizedValue() const {
    if (std::fabs(_max - _min) < 1e-6f) return 0;
    return std::clamp((value() - _min) / (_max - _min), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float v) { SetValue(_min + (_max - _min) * std::clamp(v, 0.f, 1.f)); }

void Slider::Set(float v, bool sendCallback) {
    const float nv = ClampValue(v);
    // Setting the same value again raises no event, so a handler that writes the value back does
    // not loop.
    if (_value == nv) return;
    _value = nv;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(nv);
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (fillRect) {
        Vec2 amin{0, 0}, amax{1, 1};
        // At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        if (reverseValue()) At(amin, a) = 1 - n;
        else At(amax, a) = n;
        fillRect->SetAnchors(amin, amax);
    }
    if (handleRect) {
        Vec2 amin{0, 0}, amax{1, 1};
        // Equal anchors on this axis pin the handle to one point of its parent.
        At(amin, a) = At(amax, a) = reverseValue() ? 1 - n : n;
        handleRect->SetAnchors(amin, amax);
    }
}

bool Slider::MayDrag(const PointerEventData& e) const {
    return isActiveAndEnabled() && IsInteractable() && e.button == InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& e, const EventCamera* cam) {
    RectTransform* clickRect = handleRect && handleRect->parentRect() ? handleRect->parentRect()
                               : fillRect && fillRect->parentRect() ? fillRect->parentRect()
                                                                    : &rectTransform();
    const int a = axis();
    const Rect r = clickRect->rect();
    const float size = a == 0 ? r.width : r.height;
    if (size <= 0) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*clickRect, e.position, cam, local)) return;
    // Measures from the rectangle's lower corner. On a track 200 wide, a point at 60 with a grab
    // offset of 10 gives 50 / 200 = 0.25.
    local -= r.min();
    const float v = std::clamp((Get(local, a) - Get(_offset, a)) / size, 0.f, 1.f);
    SetNormalizedValue(reverseValue() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!MayDrag(e)) return;
    Selectable::OnPointerDown(e);
    _offset = {};
    // A press on the handle keeps the value and remembers where it was grabbed, so the handle does
    // not jump when dragging starts. A press elsewhere moves the value there at once.
    if (handleRect && RectTransformUtility::RectangleContainsScreenPoint(*handleRect, e.pressPosition, e.enterEventCamera)) {
        Vec2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handleRect, e.pressPosition, e.pressEventCamera, local))
            _offset = local;
    } else {
        UpdateDrag(e, e.pressEventCamera);
    }
}

void Slider::OnDrag(PointerEventData& e) {
    if (!MayDrag(e)) return;
    UpdateDrag(e, e.pressEventCamera);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Fits the stored value to the current limits and rounding without raising the event.
    _value = ClampValue(_value);
    UpdateVisuals();
}

} // namespace engine::ui
