/*
 * Tracks one pointer from press to release and reports its movement in world units. The press
 * claims the panel by storing its pointer id, and other pointers are ignored until the release
 * sets the id back to -1.
 */
#include "ui/widgets/DragPanel.h"

#include "engine/ui/RectTransformUtility.h"
#include "ui/UICamera.h"

namespace Quorrel::Frolix::UI::Widgets {

engine::Vec3 DragPanel::WorldPoint(engine::Vec2 screen) {
    engine::Vec3 world{};
    if (auto* rt = gameObject().transformAs<engine::ui::RectTransform>())
        engine::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, screen, Screens::UICamera::EventCamera(),
                                                                            world);
    return world;
}

void DragPanel::OnPointerDown(engine::ui::PointerEventData& e) {
    if (_activePointerId != -1) return;
    _dragged = false;
    _activePointerId = e.pointerId;
    _previousPoint = WorldPoint(e.position);
    onPointerDownEvent.Invoke();
}

void DragPanel::OnDrag(engine::ui::PointerEventData& e) {
    if (e.pointerId != _activePointerId) return;
    _dragged = true;
    const engine::Vec3 p = WorldPoint(e.position);
    // _previousPoint stays at the press point, so offsets don't add up: pressed at x 2, a finger
    // at 5 and then 6 reports -3 and then -4.
    onPointerDragEvent.Invoke(_previousPoint.x - p.x, _previousPoint.y - p.y);
}

void DragPanel::OnPointerUp(engine::ui::PointerEventData& e) {
    if (e.pointerId != _activePointerId) return;
    onPointerUpEvent.Invoke();
    // The click follows the up event, and the state is cleared only after both, so handlers still
    // see the active pointer id.
    if (!_dragged) onClickEvent.Invoke(_previousPoint.x, _previousPoint.y, e.position.x, e.position.y);
    _dragged = false;
    _previousPoint = {};
    _activePointerId = -1;
}

} // namespace Quorrel::Frolix::UI::Widgets
