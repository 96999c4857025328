#pragma once
// The canvas the frame draws on: the window's, or the headless surface. Renderers and the UI
// draw into it during the Render phase; null means nothing is drawn (tests without a canvas).
#include "engine/render/Canvas2D.h"

namespace engine {

class Graphics {
public:
    static Canvas2D* canvas() { return _canvas; }
    static void SetCanvas(Canvas2D* canvas) { _canvas = canvas; }
    // True in a frame that is really drawn (headless draws only frames asked for).
    static bool IsDrawing() { return _canvas && _canvas->IsDrawing(); }

private:
    static inline Canvas2D* _canvas = nullptr;
};

} // namespace engine
