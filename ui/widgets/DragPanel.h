#pragma once
// A surface dragged by one finger at a time (the board screen drags its map with it). Every drag
// event carries the whole offset since the press, in world units of the UI camera; a press and
// release without a drag is a tap.
#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace Quorrel::Frolix::UI::Widgets {

class DragPanel : public engine::Behaviour, public engine::ui::IDragHandler, public engine::ui::IPointerUpHandler,
                  public engine::ui::IPointerDownHandler {
public:
    engine::Event<> onPointerDownEvent;
    engine::Event<float, float> onPointerDragEvent;  // press point minus the current point
    engine::Event<> onPointerUpEvent;
    engine::Event<float, float, float, float> onClickEvent;  // press world point, release screen point

    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnPointerDown(engine::ui::PointerEventData& e) override;

    int ActivePointerId() const { return _activePointerId; }

private:
    engine::Vec3 WorldPoint(engine::Vec2 screen);

    int _activePointerId = -1;
    bool _dragged = false;
    engine::Vec3 _previousPoint{};
};

} // namespace Quorrel::Frolix::UI::Widgets
