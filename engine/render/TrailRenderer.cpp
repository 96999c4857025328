/*
 * Keeps a time-stamped queue of world positions for each trail and draws it as a strip. A trail
 * joins a shared list on construction and leaves it on destruction; RecordAll walks that list and
 * lets enabled trails drop old points and add new ones. Draw only reads the queue, so ageing
 * depends on Record being called.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/LineRenderer.h"

namespace engine {
namespace {
std::vector<TrailRenderer*>& Trails() {
    // Never freed: objects still alive at exit unregister after static destructors ran.
    static auto* all = new std::vector<TrailRenderer*>;
    return *all;
}
} // namespace

TrailRenderer::TrailRenderer() { Trails().push_back(this); }
TrailRenderer::~TrailRenderer() { std::erase(Trails(), this); }

void TrailRenderer::RecordAll() {
    // Iterates a copy, so a change to the shared list during the pass does not invalidate the
    // loop.
    const auto copy = Trails();
    for (TrailRenderer* t : copy)
        if (!t->IsDestroying() && t->isActiveAndEnabled()) t->Record();
}

void TrailRenderer::OnEnable() {
    if (emitting) AddPosition(transform().position());
}

Vec3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? _points[std::size_t(index)].position : Vec3{};
}

void TrailRenderer::AddPosition(Vec3 p) { _points.push_back({p, Time::timeAsDouble()}); }

void TrailRenderer::Record() {
    // Points are appended in time order, so expiry stops at the first one young enough: with time
    // 5 at now 12, a point from 6 goes and one from 7 stays.
    const double now = Time::timeAsDouble();
    while (!_points.empty() && now - _points.front().time > double(std::max(0.f, time))) _points.pop_front();
    if (!emitting) return;
    const Vec3 head = transform().position();
    // Distance ignores z. An empty queue takes a point even when the object stands still.
    if (_points.empty() || Vec2::Distance(_points.back().position.xy(), head.xy()) >= minVertexDistance)
        AddPosition(head);
}

float TrailRenderer::WidthAt(float t) const {
    if (widthCurve.length() > 0) return std::max(0.f, widthCurve.Evaluate(t) * widthMultiplier);
    return std::max(0.f, (startWidth + (endWidth - startWidth) * t) * widthMultiplier);
}

void TrailRenderer::Draw(RenderContext& ctx) {
    // Head first, with the object's current place when it moved on since the last point.
    std::vector<Vec2> pts;
    pts.reserve(_points.size() + 1);
    if (emitting) {
        const Vec2 head = transform().position().xy();
        // An equal head is skipped, as it would add a zero-length first segment.
        if (_points.empty() || !(_points.back().position.xy() == head)) pts.push_back(head);
    }
    for (auto it = _points.rbegin(); it != _points.rend(); ++it) pts.push_back(it->position.xy());
    if (pts.size() < 2) return;
    const std::vector<float> t = FractionsAlong(pts);
    std::vector<Color> colours;
    std::vector<float> widths;
    for (float f : t) {
        colours.push_back(ColorAt(f));
        widths.push_back(WidthAt(f));
    }
    // The points are already in world space, so the object's own transform is left out.
    ctx.canvas.SetTransform(ctx.view);
    ctx.canvas.DrawStrip(pts, colours, widths, false);
}

bool TrailRenderer::GetWorldBounds(Rect& out) const {
    if (_points.empty()) return false;
    Vec2 lo = transform().position().xy(), hi = lo;
    for (const Point& p : _points) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
    }
    // Pads each side by the largest full width: x from 0 to 10 with width 1 becomes -1 to 11.
    float w = std::max(startWidth, endWidth) * widthMultiplier;
    for (const Keyframe& k : widthCurve.keys()) w = std::max(w, k.value * widthMultiplier);
    out = {lo.x - w, lo.y - w, hi.x - lo.x + 2 * w, hi.y - lo.y + 2 * w};
    return true;
}

} // namespace engine
