/*
 * Draws a polyline by placing its points in world space, measuring how far along the line each one
 * lies, and looking up a colour and a width at that fraction. Draw hands the canvas three lists of
 * equal length plus the loop flag, under the view transform alone. GetWorldBounds repeats the
 * placement to find the rectangle around the points, so both must treat useWorldSpace alike.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Canvas2D.h"

namespace engine {

std::vector<float> FractionsAlong(const std::vector<Vec2>& points, bool closed) {
    std::vector<float> t(points.size(), 0.f);
    if (points.size() < 2) return t;
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        total += Vec2::Distance(points[i - 1], points[i]);
        t[i] = total;
    }
    // The closing segment adds length but no point, so the last point falls short of 1 by that
    // share: 0,0 then 3,0 then 3,4 gives 0, 3/12 and 7/12.
    if (closed) total += Vec2::Distance(points.back(), points.front());
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = total > 1e-6f ? t[i] / total : float(i) / float(points.size() - 1);
    return t;
}

void LineRenderer::SetPositionCount(int count) {
    count = std::max(0, count);
    _points.resize(std::size_t(count), _points.empty() ? Vec3{} : _points.back());
}

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index >= 0 && index < positionCount()) _points[std::size_t(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? _points[std::size_t(index)] : Vec3{};
}

float LineRenderer::WidthAt(float t) const {
    if (widthCurve.length() > 0) return std::max(0.f, widthCurve.Evaluate(t) * widthMultiplier);
    return std::max(0.f, (startWidth + (endWidth - startWidth) * t) * widthMultiplier);
}

void LineRenderer::Draw(RenderContext& ctx) {
    if (_points.size() < 2) return;
    std::vector<Vec2> pts;
    pts.reserve(_points.size());
    if (useWorldSpace) {
        for (const Vec3& p : _points) pts.push_back(p.xy());
    } else {
        // Points are transformed here rather than on the canvas, so the object's scale affects
        // lengths but not widths.
        const Affine2D& m = transform().localToWorld();
        for (const Vec3& p : _points) pts.push_back(m.Apply(p.xy()));
    }
    const std::vector<float> t = FractionsAlong(pts, loop);
    std::vector<Color> colours;
    std::vector<float> widths;
    colours.reserve(pts.size());
    widths.reserve(pts.size());
    for (float f : t) {
        colours.push_back(ColorAt(f));
        widths.push_back(WidthAt(f));
    }
    ctx.canvas.SetTransform(ctx.view);
    ctx.canvas.DrawStrip(pts, colours, widths, loop);
}

bool LineRenderer::GetWorldBounds(Rect& out) const {
    if (_points.empty()) return false;
    const Affine2D m = useWorldSpace ? Affine2D::Identity() : transform().localToWorld();
    Vec2 lo = m.Apply(_points[0].xy()), hi = lo;
    for (const Vec3& p3 : _points) {
        const Vec2 p = m.Apply(p3.xy());
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Takes the widest of the two ends and the curve's keys, then pads each side by that full
    // width: 0.1 adds 0.2 to both dimensions.
    float w = std::max(startWidth, endWidth) * widthMultiplier;
    for (const Keyframe& k : widthCurve.keys()) w = std::max(w, k.value * widthMultiplier);
    out = {lo.x - w, lo.y - w, hi.x - lo.x + 2 * w, hi.y - lo.y + 2 * w};
    return true;
}

} // namespace engine
