#pragma once
// A trail behind a moving object: every frame (drawn or not, after the tweens) the object's
// position is recorded when it moved at least `minVertexDistance` from the last point, and
// points older than `time` seconds (scaled time) fall off. Width and colour run from the head
// (0, the object) to the tail (1).
#include <deque>

#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    TrailRenderer();
    ~TrailRenderer() override;

    float time = 5;
    float minVertexDistance = 0.1f;
    bool emitting = true;        // off: no new points, the old ones still fade out
    float startWidth = 1, endWidth = 1;
    Curve widthCurve;            // with keys: width = widthCurve(t) * widthMultiplier
    float widthMultiplier = 1;
    Gradient colorGradient;      // tinted by `color`

    void Clear() { _points.clear(); }
    int positionCount() const { return int(_points.size()); }
    // Oldest first.
    Vec3 GetPosition(int index) const;
    void AddPosition(Vec3 p);
    void SetColors(Color head, Color tail) { colorGradient = Gradient::TwoColors(head, tail); }

    float WidthAt(float t) const;
    Color ColorAt(float t) const { return colorGradient.Evaluate(t) * color; }

    // Drops old points and records the object's position now.
    void Record();
    static void RecordAll();

    void Draw(RenderContext& ctx) override;
    bool GetWorldBounds(Rect& out) const override;
    bool HasContent() const override { return !_points.empty(); }
    void OnEnable() override;

private:
    struct Point {
        Vec3 position;
        double time = 0;
    };
    std::deque<Point> _points;
};

} // namespace engine
