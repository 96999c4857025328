#pragma once
// A canvas: the root of a UI hierarchy (or a nested part of one). A root canvas sizes its
// rectangle from the screen: the reference resolution (1920 x 1080) is scaled to the screen,
// matching width, height or a blend (matchWidthOrHeight 0 = width, 1 = height, default 0.5).
// Overlay canvases use screen pixels with y up as their world; camera canvases fill the view
// of their camera. Canvases draw in sortingOrder order; a nested canvas draws inside its
// parent's order unless it overrides sorting.
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/EventCamera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public UIBehaviour {
public:
    Canvas() : UIBehaviour(Kind::Canvas) {}
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    const EventCamera* worldCamera = nullptr;  // for ScreenSpaceCamera; none draws as an overlay
    void SetWorldCamera(CameraRef camera) { worldCamera = camera.get(); }
    int sortingOrder = 0;
    bool overrideSorting = false;              // nested canvases only
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;

    RectTransform& rectTransform() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Reference pixels to screen pixels, from the root canvas.
    float scaleFactor() const;
    // The order this canvas draws in: its own when root or overriding, else its parent's.
    int effectiveSortingOrder() const;
    // The camera for conversions of this canvas's elements: null for an overlay.
    const EventCamera* eventCamera() const;

    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;

    // Root canvases: size and place the rectangle for the current screen (done every frame).
    void UpdateRootTransform();
    // The same for a canvas already known to be a root (the UI's frame pass has just looked).
    void PlaceAsRoot();

    // The scale a canvas with this reference and match gets on a screen.
    static float ScaleFor(Vec2 screen, Vec2 reference, float match);
    static Vec2 screenSize();
    // The safe area in screen pixels (x from the left, y from the bottom); the whole screen
    // until set. Tests and the platform layer set it.
    static Rect safeArea();
    static void SetSafeArea(Rect area);
    static void ResetSafeArea();

    // Enabled canvases, in the order they were enabled.
    static std::vector<Canvas*> All();
    // The same into `out` (cleared first), for the per-frame walks that keep their storage.
    static void All(std::vector<Canvas*>& out);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // What an overlay was last placed for: on the same screen, with its rectangle untouched since
    // (the transform's version and the fields as they were left), placing it again changes nothing.
    struct Placed {
        bool valid = false;
        Vec2 screen{}, reference{}, sizeDelta{};
        float match = 0;
        unsigned version = 0;
    };
    Placed _placed;
};

// The pointer raycaster of a canvas: switch it off and the canvas's graphics get no pointers.
// Only graphics whose nearest canvas has an enabled raycaster are hit.
class GraphicRaycaster : public UIBehaviour {
public:
    GraphicRaycaster() : UIBehaviour(Kind::Raycaster) {}
    bool ignoreReversedGraphics = true;  // graphics turned to show their back are not hit
};

} // namespace engine::ui
