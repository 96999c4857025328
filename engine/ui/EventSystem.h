#pragma once
// The event system: each frame, in the Input phase, it turns the frame's pointer events into
// pointer down, up, click, begin drag, drag, end drag and drop for each finger. A finger is
// captured by what it pressed: its drag and up go there wherever it moves. On release the
// order is up, click (when released over the pressed object and not dragged away), drop (on
// what is under the finger), end drag. A drag begins once the finger is drag-threshold pixels
// from its press: 10 reference pixels (at 1920 x 1080), scaled with the screen like a canvas.
// Hits are found through the canvases: higher sort order first, then later siblings.
#include <map>
#include <vector>

#include "engine/base/Types.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

class EventSystem {
public:
    // Registers the frame hooks once (canvases call it when they wake).
    static void Install();
    static bool enabled();
    static void SetEnabled(bool on);

    // Drag threshold in reference pixels (default 10) and in screen pixels for this screen.
    static float pixelDragThreshold();
    static void SetPixelDragThreshold(float referencePixels);
    static float DragThresholdPixels();

    // True when the finger is down (or the mouse hovers) over a raycast target of the UI.
    static bool IsPointerOverUI(int fingerId);
    static bool IsPointerOverGameObject(int fingerId) { return IsPointerOverUI(fingerId); }
    // Every hit under a screen point, front first.
    static void RaycastAll(Vec2 screen, std::vector<RaycastResult>& results);
    static RaycastResult RaycastFirst(Vec2 screen);
    // The state of a finger that is down, or null.
    static const PointerEventData* GetPointerData(int fingerId);

    // Runs the frame's events (the Input hook calls it).
    static void Process();
    // Ends every finger's gesture: up and end drag, no click and no drop.
    static void CancelAll();
    static void Reset();
};

} // namespace engine::ui
