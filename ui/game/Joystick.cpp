/*
 * Follows one finger from touch to release and reports it as down, drag, up and click events.
 * OnPointerDown claims the pointer id, OnDrag and Release ignore other ids, and Release serves
 * both a lifted finger and a return of the app's focus. SetType, Clear and OnEnable forget the
 * finger without raising an event. The style is looked up on each event, so a change of type takes
 * effect in the middle of a touch.
 */
#include "ui/game/Joystick.h"

#include "core/utils/Extensions.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/RectTransformUtility.h"

namespace Quorrel::Frolix::UI {

using engine::Vec2;
using engine::ui::RectTransformUtility;
using General::Common::ColorExtension;

Joystick::Look Joystick::LookOf(JoystickType type) {
    switch (type) {
    case JoystickType::Drag:
    case JoystickType::Swipe: return {true, 0.2f, 1.f, {110, 110}, {140, 140}, true};
    case JoystickType::Click:
    case JoystickType::Press: return {true, 0.f, 1.f, {150, 150}, {180, 180}, true};
    case JoystickType::None: return {false, 0.f, 0.f, {}, {}, false};
    }
    return {};
}

void Joystick::ResetBase() {
    if (containerRT) containerRT->SetAnchoredPosition(containerPosition);
}

void Joystick::ResetStick() {
    if (stickRT) stickRT->SetAnchoredPosition({0, 0});
}

void Joystick::SetType(JoystickType type) {
    joystickType = type;
    ResetBase();
    _activePointerId = -1;
    // A value outside the enum is stored and the base goes to rest, but the previous look stays.
    // Such a type is then ignored by Reacts and Moves.
    const bool known = type == JoystickType::None || Reacts(type);
    if (!known) return;
    const Look look = LookOf(type);
    if (side) side->raycastTarget = look.receivesTouches;
    if (container) ColorExtension::ChangeAlpha(*container, look.baseAlpha);
    if (stick) ColorExtension::ChangeAlpha(*stick, look.stickAlpha);
    if (icon) ColorExtension::ChangeAlpha(*icon, look.stickAlpha);
    if (look.resizes) {
        if (iconRT) iconRT->SetSizeDelta(look.iconSize);
        if (stickRT) stickRT->SetSizeDelta(look.stickSize);
    }
}

void Joystick::Clear() {
    OnDownEvent.Clear();
    OnDragEvent.Clear();
    OnUpEvent.Clear();
    OnClickEvent.Clear();
    _activePointerId = -1;
    _dragged = false;
}

void Joystick::OnPointerDown(engine::ui::PointerEventData& e) {
    if (_activePointerId != -1) return;
    _dragged = false;
    _activePointerId = e.pointerId;
    if (!Reacts(joystickType)) return;
    Vec2 local;
    // The base's pivot is its bottom-left corner, so half its size is taken off to centre it: a
    // touch at (200, 300) puts a 300-pixel base at (50, 150).
    if (sideRT && containerRT &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*sideRT, e.position, e.pressEventCamera, local))
        containerRT->SetAnchoredPosition(local - containerRT->size() / 2);
    OnDownEvent.Invoke();
}

void Joystick::OnDrag(engine::ui::PointerEventData& e) {
    if (_activePointerId == -1 || e.pointerId != _activePointerId) return;
    // Set before the checks below, so a moved finger gives no click even in the button styles,
    // which raise no drag event.
    _dragged = true;
    if (!Moves(joystickType) || !containerRT) return;
    Vec2 p;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*containerRT, e.position, e.pressEventCamera, p))
        return;
    const Vec2 s = containerRT->size();
    const Vec2 q = containerRT->pivot();
    if (s.x == 0 || s.y == 0) return;
    // The point is measured from the base's pivot and mapped to -1..1 across the base. With pivot
    // 0 and width 300, x = 225 gives 1.5 - 1 = 0.5; with pivot 1 the same spot is x = -75 and
    // gives -0.5 + 1 = 0.5.
    Vec2 v{2 * p.x / s.x + (engine::MathUtil::Approximately(q.x, 1) ? 1.f : -1.f),
           2 * p.y / s.y + (engine::MathUtil::Approximately(q.y, 1) ? 1.f : -1.f)};
    const float length = v.Length();
    // Only longer vectors are shortened, so a small push keeps its strength.
    if (length > 1) v = v / length;
    // The knob travels at most a third of the base's size, 100 pixels on a 300-pixel base.
    if (stickRT) stickRT->SetAnchoredPosition({s.x / 3 * v.x, s.y / 3 * v.y});
    OnDragEvent.Invoke(v);
}

void Joystick::Release(int pointerId) {
    if (_activePointerId == -1 || pointerId != _activePointerId) return;
    switch (joystickType) {
    case JoystickType::Drag:
    case JoystickType::Click:
    case JoystickType::Press:
        ResetBase();
        ResetStick();
        break;
    case JoystickType::Swipe:
        ResetBase();  // the knob keeps its last offset
        break;
    case JoystickType::None: break;
    }
    // Cleared before the handlers run, so a handler that re-styles or clears is not undone.
    const bool dragged = _dragged;
    _dragged = false;
    _activePointerId = -1;
    OnUpEvent.Invoke();
    if (!dragged) OnClickEvent.Invoke();
}

void Joystick::OnPointerUp(engine::ui::PointerEventData& e) { Release(e.pointerId); }

void Joystick::OnEnable() {
    ResetBase();
    ResetStick();
    _activePointerId = -1;
    _dragged = false;
}

void Joystick::OnApplicationFocus(bool focused) {
    // The finger may have lifted while the app was away, so the touch ends here as a normal
    // release, with its up event and, if it never dragged, a click.
    if (focused && _activePointerId != -1) Release(_activePointerId);
}

} // namespace Quorrel::Frolix::UI
