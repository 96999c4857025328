#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging, with inertia and an
// elastic or clamped edge. Its drag handlers are public so that a child that decides a drag is
// a scroll (a face in a list) can pass the drag on. Normalised position: 0 = left / bottom,
// 1 = right / top. onValueChanged carries the normalised position whenever it changes.
#include "engine/base/Event.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ScrollRect : public UIBehaviour, public IInitializePotentialDragHandler, public IBeginDragHandler,
                   public IDragHandler, public IEndDragHandler, public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // null: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity left after one second
    float scrollSensitivity = 90;     // reference pixels the content moves per wheel step
    Event<Vec2> onValueChanged;

    Vec2 velocity() const { return _velocity; }
    void SetVelocity(Vec2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }
    bool isDragging() const { return _dragging; }

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 v);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    RectTransform& viewRect() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    // The wheel moves the content along the list (a one-way list takes either wheel axis),
    // kept within its bounds.
    void OnScroll(PointerEventData& e) override;

    // Inertia, elastic return and the change event, on unscaled time.
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Content and view bounds in the viewport's space (for lists and tests).
    Rect viewBounds() const;
    Rect contentBounds() const;
    // Raises onValueChanged now when the position moved since the last report.
    void ReportIfChanged();

private:
    void SetNormalizedPosition(float v, int axis);
    void UpdateBounds() const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 p);
    static float RubberDelta(float overStretching, float viewSize);

    bool _dragging = false;
    Vec2 _velocity{};
    Vec2 _pointerStartLocal{}, _contentStartPosition{};
    Vec2 _prevPosition{};
    Rect _prevContentBounds{}, _prevViewBounds{};
    bool _hasPrev = false;
    int _dragPointer = -1;
    mutable Rect _viewBounds{}, _contentBounds{};
};

} // namespace engine::ui
