/*
 * Turns the frame's pointer and wheel input into handler calls. Process passes the pointer events
 * to Handle, which keeps one Finger per id in a shared State, raycasts the new position and then
 * runs the press, drag or release step on that finger's PointerEventData. The press step records
 * the targets that the later steps read back, which is how a gesture stays with its object
 * wherever the finger goes. Raycasts walk the UI draw list backwards, so what is drawn last is hit
 * first. Wheel events use a temporary record and leave the finger state alone.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {
namespace {

// An entry with down false is a pointer that only hovers; it still carries the last hit and the
// entered object.
struct Finger {
    PointerEventData data;
    bool down = false;
};

struct State {
    std::map<int, Finger> fingers;
    float threshold = 10;
    bool enabled = true;
};

State& S() {
    static State s;
    return s;
}

// All four edges count as inside, so a clip of zero size still accepts its own corner point.
bool Inside(Rect clip, Vec2 p) { return p.x >= clip.x && p.x <= clip.xMax() && p.y >= clip.y && p.y <= clip.yMax(); }

GameObject* ParentOf(GameObject* go) {
    Transform* p = go->transform().parent();
    return p ? &p->gameObject() : nullptr;
}

// Exit for what the finger left, enter for what it is over now, up to their common parent.
void EnterExit(PointerEventData& d, GameObject* target) {
    GameObject* old = d.pointerEnter.Get();
    if (old == target) return;
    std::vector<GameObject*> oldChain;
    for (GameObject* go = old; go; go = ParentOf(go)) oldChain.push_back(go);
    // The nearest ancestor shared by both chains gets neither call. Moving from one button to its
    // sibling under a panel sends exit to the first and enter to the second, while the panel stays
    // entered. With a null target nothing is shared and the whole old chain gets exit.
    GameObject* common = nullptr;
    for (GameObject* go = target; go && !common; go = ParentOf(go))
        if (std::find(oldChain.begin(), oldChain.end(), go) != oldChain.end()) common = go;
    for (GameObject* go : oldChain) {
        if (go == common) break;
        ExecuteEvents::Execute<IPointerExitHandler>(go, d, &IPointerExitHandler::OnPointerExit);
    }
    d.pointerEnter = Ref<GameObject>(target);
    for (GameObject* go = target; go && go != common; go = ParentOf(go))
        ExecuteEvents::Execute<IPointerEnterHandler>(go, d, &IPointerEnterHandler::OnPointerEnter);
}

// Refreshes the hit before any press, drag or release step, because those steps take their target
// or drop zone from pointerCurrentRaycast.
void Raycast(PointerEventData& d) {
    d.pointerCurrentRaycast = EventSystem::RaycastFirst(d.position);
    d.enterEventCamera = d.pointerCurrentRaycast.camera;
    EnterExit(d, d.pointerCurrentRaycast.gameObject.Get());
}

void ProcessPress(PointerEventData& d) {
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    // Set before the handlers run, since the potential-drag handler at the end of this function
    // may clear it for this press.
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.pressEventCamera = d.pointerCurrentRaycast.camera;
    GameObject* hit = d.pointerCurrentRaycast.gameObject.Get();
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, d, &IPointerDownHandler::OnPointerDown);
    // An object that handles clicks but not pointer-down must still be recorded as pressed,
    // because the release compares pointerPress with the click handler it finds.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    d.pointerPress = Ref<GameObject>(pressed);
    d.rawPointerPress = Ref<GameObject>(hit);
    d.clickTime = Time::unscaledTime();
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    d.pointerDrag = Ref<GameObject>(drag);
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void ProcessDrag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.Get();
    if (!d.IsPointerMoving() || !drag) return;
    if (!d.dragging) {
        const float t = EventSystem::DragThresholdPixels();
        // Squared lengths avoid a root. With t = 10, a finger 6 across and 8 down from its press
        // gives 36 + 64 = 100 and starts the drag.
        if (!d.useDragThreshold || (d.pressPosition - d.position).SqrLength() >= t * t) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
            d.dragging = true;
        }
    }
    if (!d.dragging) return;
    // A drag taken by another object than the pressed one ends the press without a click.
    if (d.pointerPress.Get() != d.pointerDrag.Get()) {
        // Up is sent here once: the reset below leaves pointerPress null, so neither later moves
        // nor the release send it again.
        if (GameObject* press = d.pointerPress.Get())
            ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
        d.eligibleForClick = false;
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
    }
    // Read again through the Ref, as a begin-drag or up handler may have destroyed the object.
    if (GameObject* target = d.pointerDrag.Get()) ExecuteEvents::Execute<IDragHandler>(target, d, &IDragHandler::OnDrag);
}

// Closes a gesture in the order up, click, drop, end drag. Passing false for allowClickAndDrop
// still sends up and end drag, so handlers can put their state back, but skips click and drop.
void ProcessRelease(PointerEventData& d, bool allowClickAndDrop) {
    GameObject* hit = d.pointerCurrentRaycast.gameObject.Get();
    if (GameObject* press = d.pointerPress.Get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // Fetched again because the up handler may have destroyed the pressed object; a null here
    // means no click.
    GameObject* press = d.pointerPress.Get();
    // The click needs the finger to be over the pressed object or a child that resolves to it.
    // Releasing on a label inside a button still clicks the button when the label has no click
    // handler of its own.
    if (allowClickAndDrop && press && press == clickHandler && d.eligibleForClick) {
        d.clickCount = 1;
        ExecuteEvents::Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick);
    }
    // Drop goes before end-drag, so a drop zone can claim the dragged object first.
    if (allowClickAndDrop && d.pointerDrag.Get() && d.dragging)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(d.pointerCurrentRaycast.gameObject.Get(), d, &IDropHandler::OnDrop);
    if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag);
    d.eligibleForClick = false;
    // Must come before the reset below, which empties pointerPress.
    d.lastPress = d.pointerPress;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    d.pointerDrag.Reset();
    d.dragging = false;
}

// Advances one finger by one event. Down starts a fresh record, Move hovers or drags, and the
// remaining phases release.
void Handle(const PointerEvent& e) {
    auto& fingers = S().fingers;
    auto it = fingers.find(e.fingerId);
    if (e.phase == PointerPhase::Down) {
        if (it != fingers.end() && it->second.down) {
            // A press without its release (lost event): close the old gesture first.
            ProcessRelease(it->second.data, false);
        }
        Finger& f = fingers[e.fingerId];
        f.data = PointerEventData{};
        f.data.pointerId = e.fingerId;
        f.data.position = e.position;
        // Set before the raycast and press handlers run, so GetPointerData already returns this
        // finger when they ask.
        f.down = true;
        Raycast(f.data);
        ProcessPress(f.data);
        return;
    }
    if (it == fingers.end()) {
        // An up or cancel for an unknown finger has no gesture to close, for instance after
        // CancelAll emptied the map.
        if (e.phase != PointerPhase::Move) return;
        it = fingers.emplace(e.fingerId, Finger{}).first;  // the hovering mouse
        it->second.data.pointerId = e.fingerId;
        it->second.data.position = e.position;
    }
    Finger& f = it->second;
    PointerEventData& d = f.data;
    // Taken before position is overwritten. A pointer that was just added above gets a delta of
    // zero.
    d.delta = e.position - d.position;
    d.position = e.position;
    Raycast(d);
    if (e.phase == PointerPhase::Move) {
        if (f.down) ProcessDrag(d);
        return;
    }
    // Only a real Up may click or drop; a cancelled finger just ends its gesture.
    if (f.down) ProcessRelease(d, e.phase == PointerPhase::Up);
    // A lifted touch leaves what it was over; the mouse (finger 0) keeps hovering.
    if (e.fingerId != 0 || e.phase == PointerPhase::Cancel) {
        EnterExit(d, nullptr);
        fingers.erase(e.fingerId);
    } else {
        f.down = false;
    }
}

} // namespace

void EventSystem::Install() { UISystem::Install(); }
bool EventSystem::enabled() { return S().enabled; }
void EventSystem::SetEnabled(bool on) {
    // Runs first so that pressed objects get their up and end drag; once disabled, Process returns
    // early and would not deliver them.
    if (!on) CancelAll();
    S().enabled = on;
}

float EventSystem::pixelDragThreshold() { return S().threshold; }
void EventSystem::SetPixelDragThreshold(float referencePixels) { S().threshold = std::max(0.f, referencePixels); }

float EventSystem::DragThresholdPixels() {
    // The 0.5 is the match value handed to the canvas scaling, along with the 1920 x 1080
    // reference size.
    return S().threshold * Canvas::ScaleFor(Canvas::screenSize(), {1920, 1080}, 0.5f);
}

bool EventSystem::IsPointerOverUI(int fingerId) {
    auto it = S().fingers.find(fingerId);
    return it != S().fingers.end() && it->second.data.pointerCurrentRaycast.isValid();
}

void EventSystem::RaycastAll(Vec2 screen, std::vector<RaycastResult>& results) {
    results.clear();
    const auto layers = UISystem::DrawListNow();
    // Both loops run in reverse because the draw list goes from back to front, while results must
    // start with the frontmost hit.
    for (auto l = layers.rbegin(); l != layers.rend(); ++l)
        for (auto it = l->items.rbegin(); it != l->items.rend(); ++it) {
            const DrawItem& item = *it;
            if (!item.raycastable || !item.canvas) continue;
            // The cheap clip test comes before the graphic's own test, so parts hidden by a clip
            // take no hits.
            if (item.clipped && !Inside(item.clip, screen)) continue;
            if (!item.graphic->Raycast(screen, *item.canvas)) continue;
            RaycastResult r;
            r.gameObject = Ref<GameObject>(&item.graphic->gameObject());
            r.graphic = Ref<Graphic>(item.graphic);
            r.canvas = Ref<Canvas>(item.canvas);
            r.camera = item.canvas->eventCamera();
            r.sortingOrder = l->order;
            r.depth = item.depth;
            r.screenPosition = screen;
            r.worldPosition = item.canvas->ScreenToWorld(screen);
            results.push_back(std::move(r));
        }
}

RaycastResult EventSystem::RaycastFirst(Vec2 screen) {
    std::vector<RaycastResult> hits;
    RaycastAll(screen, hits);
    return hits.empty() ? RaycastResult{} : hits.front();
}

// A hovering mouse has an entry too, but down is false, so it yields null.
const PointerEventData* EventSystem::GetPointerData(int fingerId) {
    auto it = S().fingers.find(fingerId);
    return it != S().fingers.end() && it->second.down ? &it->second.data : nullptr;
}

void EventSystem::Process() {
    if (!S().enabled) return;
    if (Input::FrameEvents().empty() && Input::FrameScrolls().empty()) return;  // most frames
    // A copy: handlers may inject input for the next frame.
    const std::vector<PointerEvent> events = Input::FrameEvents();
    // All pointer events are handled before the first wheel event of the frame.
    for (const PointerEvent& e : events) Handle(e);
    const std::vector<ScrollEvent> scrolls = Input::FrameScrolls();
    for (const ScrollEvent& s : scrolls) {
        // The wheel goes to the scroll view under the pointer, through whatever lies on it.
        PointerEventData data;
        data.position = s.position;
        data.scrollDelta = s.delta;
        data.pointerCurrentRaycast = RaycastFirst(s.position);
        if (GameObject* hit = data.pointerCurrentRaycast.gameObject.Get())
            ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit, data, &IScrollHandler::OnScroll);
    }
}

void EventSystem::CancelAll() {
    // The map is moved out before handlers run, so they see no active fingers and a nested call
    // cannot change the map being looped over.
    auto fingers = std::move(S().fingers);
    S().fingers.clear();
    for (auto& [id, f] : fingers) {
        if (f.down) ProcessRelease(f.data, false);
        EnterExit(f.data, nullptr);
    }
}

// Drops the fingers without calling any handler, unlike CancelAll, and restores the default
// settings.
void EventSystem::Reset() {
    S().fingers.clear();
    S().threshold = 10;
    S().enabled = true;
}

} // namespace engine::ui
