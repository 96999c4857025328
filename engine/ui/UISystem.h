#pragma once
// The UI's frame work: root canvases follow the screen, layout passes, cross-fades and drawing
// in canvas order. Pointer raycasts walk the same draw list from the front.
#include <span>
#include <vector>

#include "engine/base/Affine2D.h"
#include "engine/base/Types.h"

namespace engine {
class Canvas2D;
}

namespace engine::ui {

class Graphic;
class Canvas;

struct DrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the nearest canvas
    float alpha = 1;           // canvas groups
    bool raycastable = false;  // raycast target, groups let pointers through, raycaster on
    bool drawSelf = true;      // a mask may hide its own graphic
    bool clipped = false;
    Rect clip{};               // screen pixels, y down
    int depth = 0;
};

struct DrawLayer {
    int order = 0;
    int seq = 0;
    std::vector<DrawItem> items;
};

class UISystem {
public:
    // Registers the hooks once: Input (canvases, layout, events), Tweens (cross-fades),
    // Render (canvases, layout, draw), Reset (pointer state).
    static void Install();
    // Every drawable graphic of the enabled canvases, back to front.
    static std::vector<DrawLayer> BuildDrawList();
    // The same in storage kept from call to call (no allocation once warm); valid until the next call.
    static std::span<const DrawLayer> DrawListNow();
    // Sizes and places the root canvases for the screen, then lays out their trees (both hooks
    // do it before their own work).
    static void PlaceCanvasesAndLayout();
    // Draws every canvas onto the target (the Render hook does it on Graphics::canvas()).
    static void DrawAll(Canvas2D& target);
    // World of a canvas to screen pixels.
    static Affine2D WorldToScreenMatrix(const Canvas& canvas);
    // Graphics drawn in the last frame (tests and benchmarks).
    static int LastDrawCount();
};

} // namespace engine::ui
