#pragma once
// A slider: a value between min and max shown by a fill rectangle and a handle, dragged by the
// finger (from the first touch: sliders do not wait for the drag threshold).
#include "engine/base/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    RectTransform* fillRect = nullptr;    // stretched from the start to the value
    RectTransform* handleRect = nullptr;  // placed at the value
    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float minValue() const { return _min; }
    float maxValue() const { return _max; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    float value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnEnable() override;

    // Places the fill and the handle for the current value.
    void UpdateVisuals();

protected:
    virtual void Set(float v, bool sendCallback);

private:
    bool MayDrag(const PointerEventData& e) const;
    void UpdateDrag(const PointerEventData& e, const EventCamera* cam);
    int axis() const;
    bool reverseValue() const;
    float ClampValue(float v) const;
    float _min = 0, _max = 1, _value = 0;
    Vec2 _offset{};
};

} // namespace engine::ui
