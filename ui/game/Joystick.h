#pragma once
// One seat's on-screen control. It follows exactly one finger at a time, jumps under the finger
// where it touches the seat's area and reports down, drag (a vector in the unit circle), up and
// click (an up without a drag). The style decides how it looks and moves: a floating stick for
// steering (Drag) or swipes (Swipe), one large button (Click, Press), or nothing (None).
//
// The base must be a child of the touch area anchored at the area's pivot, with its own pivot at
// its bottom-left corner, so that the jump and the drag vector are centred on the finger.
#include "core/JoystickType.h"
#include "core/Players.h"
#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace Quorrel::Frolix::UI {

class Joystick : public engine::ui::UIBehaviour,
                 public engine::ui::IDragHandler,
                 public engine::ui::IPointerUpHandler,
                 public engine::ui::IPointerDownHandler {
public:
    using Players = General::Enums::Players;
    using JoystickType = General::Enums::JoystickType;

    // Designer-set.
    Players player = Players::Blue;
    JoystickType joystickType = JoystickType::None;  // read by the events at once; the look follows SetType
    engine::Ref<engine::ui::RectTransform> sideRT;       // the seat's touch area
    engine::Ref<engine::ui::RectTransform> containerRT;  // the base that jumps under the finger
    engine::Ref<engine::ui::RectTransform> stickRT;      // the knob inside the base
    engine::Ref<engine::ui::RectTransform> iconRT;       // the icon on the knob
    engine::Vec2 containerPosition{};                    // the base's resting anchored position
    engine::Ref<engine::ui::Graphic> side;               // its raycast switch turns the area on and off
    engine::Ref<engine::ui::Image> container;
    engine::Ref<engine::ui::Image> stick;
    engine::Ref<engine::ui::Image> icon;

    engine::Event<> OnDownEvent;
    engine::Event<engine::Vec2> OnDragEvent;
    engine::Event<> OnUpEvent;
    engine::Event<> OnClickEvent;

    JoystickType Type() const { return joystickType; }
    // Re-styles: the base goes back to rest, the followed finger is forgotten without an up
    // event, then the style's look applies.
    void SetType(JoystickType type);
    Players Side() const { return player; }

    // Drops every handler of the four events and forgets the finger; nothing moves.
    void Clear();

    // The followed finger, -1 when idle.
    int ActivePointerId() const { return _activePointerId; }
    bool Dragged() const { return _dragged; }

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnEnable() override;
    void OnApplicationFocus(bool focused) override;

    // The style's look: knob and icon sizes, and the alphas of the three pictures.
    struct Look {
        bool receivesTouches = false;
        float baseAlpha = 0;
        float stickAlpha = 0;
        engine::Vec2 iconSize{};
        engine::Vec2 stickSize{};
        bool resizes = false;
    };
    static Look LookOf(JoystickType type);
    static bool Moves(JoystickType type) { return type == JoystickType::Drag || type == JoystickType::Swipe; }
    static bool Reacts(JoystickType type) {
        return Moves(type) || type == JoystickType::Click || type == JoystickType::Press;
    }

private:
    void ResetBase();
    void ResetStick();
    void Release(int pointerId);

    int _activePointerId = -1;
    bool _dragged = false;
};

} // namespace Quorrel::Frolix::UI
