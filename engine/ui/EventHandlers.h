#pragma once
// Pointer event data and the handler interfaces. A Behaviour takes part in pointer events by
// implementing one or more of the interfaces; the event system finds handlers on the object a
// finger hits or on its nearest parent that has one, and calls only active, enabled ones.
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine::ui {

class EventCamera;
class Graphic;
class Canvas;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    const EventCamera* camera = nullptr;  // the camera of the hit canvas; null for an overlay
    int sortingOrder = 0;
    int depth = 0;                        // draw order within all canvases, higher is in front
    Vec2 screenPosition;
    Vec2 worldPosition;
    bool isValid() const { return gameObject.Get() != nullptr; }
};

enum class InputButton { Left, Right, Middle };

// One finger's state, handed to every handler of that finger. Positions are screen pixels,
// origin top-left, y down.
struct PointerEventData {
    int pointerId = 0;
    InputButton button = InputButton::Left;  // fingers are always the primary button
    Vec2 position;
    Vec2 delta;          // movement since the previous event of this finger
    Vec2 scrollDelta;    // wheel steps of a scroll event, y up
    Vec2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;      // what the finger is over now
    Ref<GameObject> pointerPress;      // the press handler that got pointer-down
    Ref<GameObject> rawPointerPress;   // the object hit at the press
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;       // the drag handler of the press
    const EventCamera* pressEventCamera = nullptr;
    const EventCamera* enterEventCamera = nullptr;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;  // an initialize-potential-drag handler may clear it
    int clickCount = 0;
    float clickTime = 0;
    bool used = false;
    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.SqrLength() > 0; }
};

struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerEnterHandler : virtual IEventSystemHandler { virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler : virtual IEventSystemHandler { virtual void OnPointerExit(PointerEventData&) = 0; };
struct IPointerDownHandler : virtual IEventSystemHandler { virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler : virtual IEventSystemHandler { virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler : virtual IEventSystemHandler { virtual void OnPointerClick(PointerEventData&) = 0; };
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler { virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler : virtual IEventSystemHandler { virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler : virtual IEventSystemHandler { virtual void OnEndDrag(PointerEventData&) = 0; };
struct IDropHandler : virtual IEventSystemHandler { virtual void OnDrop(PointerEventData&) = 0; };
// The mouse wheel over the object: `scrollDelta` of the event data holds the wheel steps, y up.
struct IScrollHandler : virtual IEventSystemHandler { virtual void OnScroll(PointerEventData&) = 0; };

// Calling handlers by interface, as the event system does; screens use it to pass a drag on
// to a scroll view.
class ExecuteEvents {
public:
    template <class T, class Fn>
    static bool Execute(GameObject* target, PointerEventData& data, Fn fn) {
        if (!target) return false;
        Ref<GameObject> keep(target);
        bool handled = false;
        for (T* h : Handlers<T>(*target)) {
            if (!keep.Get()) break;  // a handler destroyed the object at once
            (h->*fn)(data);
            handled = true;
        }
        return handled;
    }
    // The object itself or its nearest parent with an active handler of T.
    template <class T>
    static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* go = start; go; go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr)
            if (!Handlers<T>(*go).empty()) return go;
        return nullptr;
    }
    // Executes on the first object up from `start` that handles T; returns it.
    template <class T, class Fn>
    static GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data, Fn fn) {
        GameObject* go = GetEventHandler<T>(start);
        if (go) Execute<T>(go, data, fn);
        return go;
    }
    template <class T>
    static std::vector<T*> Handlers(GameObject& go) {
        std::vector<T*> out;
        if (!go.activeInHierarchy()) return out;
        for (auto& c : go.components()) {
            if (c->IsDestroying()) continue;
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || !b->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<T*>(c.get())) out.push_back(h);
        }
        return out;
    }
};

} // namespace engine::ui
