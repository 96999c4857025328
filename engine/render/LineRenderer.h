#pragma once
// A polyline through points, in world space or in the object's local space, with a width and
// a colour along its length (start/end values, or a curve and a gradient over 0..1), closed
// when `loop` is set. Widths are world units.
#include <vector>

#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    Curve widthCurve;            // with keys: width = widthCurve(t) * widthMultiplier, t 0..1 along the line
    float widthMultiplier = 1;
    Gradient colorGradient;      // over 0..1 along the line, tinted by `color`

    void SetPositions(std::vector<Vec3> points) { _points = std::move(points); }
    const std::vector<Vec3>& positions() const { return _points; }
    int positionCount() const { return int(_points.size()); }
    // Grows with copies of the last point, or drops points from the end.
    void SetPositionCount(int count);
    void SetPosition(int index, Vec3 p);  // out of range is ignored
    Vec3 GetPosition(int index) const;    // out of range: zero
    void SetColors(Color start, Color end) { colorGradient = Gradient::TwoColors(start, end); }
    Color startColor() const { return colorGradient.Evaluate(0); }
    Color endColor() const { return colorGradient.Evaluate(1); }

    // The width and colour at t (0..1 along the line).
    float WidthAt(float t) const;
    Color ColorAt(float t) const { return colorGradient.Evaluate(t) * color; }

    void Draw(RenderContext& ctx) override;
    bool GetWorldBounds(Rect& out) const override;
    bool HasContent() const override { return _points.size() >= 2; }

private:
    std::vector<Vec3> _points;
};

// Fractions 0..1 along a polyline by length (by index when it has no length).
std::vector<float> FractionsAlong(const std::vector<Vec2>& points, bool closed = false);

} // namespace engine
