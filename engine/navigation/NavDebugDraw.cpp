/*
 * Paints surface polygons first and agent paths over them, in world space through the camera's
 * view. Line widths and dots are derived from the view's scale, so they keep their size on screen
 * at any zoom. An optional surface narrows both passes.
 */
#include "engine/navigation/NavDebugDraw.h"

#include <algorithm>

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSurface.h"
#include "engine/render/Canvas2D.h"

namespace engine {

Color NavDebugDraw::AreaColor(int area) {
    static const Color palette[] = {
        Color::FromRGBA8(0x3d, 0xa5, 0xff), Color::FromRGBA8(0x2e, 0xd8, 0xc3), Color::FromRGBA8(0xff, 0xb3, 0x3d),
        Color::FromRGBA8(0xc0, 0x6c, 0xff), Color::FromRGBA8(0x7d, 0xe0, 0x4f), Color::FromRGBA8(0xff, 0x6b, 0x8b),
        Color::FromRGBA8(0xf2, 0xe8, 0x4b), Color::FromRGBA8(0x9a, 0xa9, 0xbd),
    };
    // Areas past the palette wrap round: 9 shares the colour of 1. The unsigned cast keeps a
    // negative area from giving a negative index.
    return palette[unsigned(area) % (sizeof palette / sizeof palette[0])];
}

void NavDebugDraw::Draw(RenderContext& ctx) {
    Canvas2D& canvas = ctx.canvas;
    canvas.SetTransform(ctx.view);
    // At a scale of 50 this is 0.02; the floor avoids dividing by zero.
    const float px = 1.f / std::max(1e-6f, ctx.view.Scale());  // one pixel in world units
    if (drawPolygons) {
        for (NavSurface* s : NavSurface::All()) {
            if (surface && surface != s) continue;
            for (const NavPolygon& p : s->Polygons()) {
                const Color c = AreaColor(p.area) * color;
                canvas.FillConvex(p.points, c.WithAlpha(c.a * alpha));
                canvas.DrawPolyline(p.points, c.WithAlpha(std::min(1.f, c.a * alpha * 2)), px, true);
            }
        }
    }
    if (drawAgents) {
        const Color path = Color(1, 0.92f, 0.2f) * color;
        for (NavAgent* a : NavAgent::All()) {
            if (!a->isActiveAndEnabled()) continue;
            // An agent with no surface of its own passes the filter, since it may be planning on
            // the chosen one.
            if (surface && a->surface && a->surface != surface) continue;
            std::vector<Vec2> line{a->nextPosition()};
            for (Vec2 c : a->corners()) line.push_back(c);
            if (line.size() >= 2) canvas.DrawPolyline(line, path, 3 * px);
            canvas.FillCircle(a->nextPosition(), 5 * px, path);
        }
    }
}

} // namespace engine
