#pragma once
// Draws navigation surfaces for debugging through the cameras (window and screenshots alike):
// polygons filled by area colour with their outlines, and the path of every enabled agent.
#include "engine/render/Renderer.h"

namespace engine {

class NavSurface;

class NavDebugDraw : public Renderer {
public:
    NavDebugDraw() { sortingOrder = 10000; }

    Ref<NavSurface> surface;  // null: every surface
    bool drawPolygons = true;
    bool drawAgents = true;
    float alpha = 0.45f;

    // A stable colour per area.
    static Color AreaColor(int area);
    void Draw(RenderContext& ctx) override;
};

} // namespace engine
