/*
 * Registers renderers as they are made and destroyed, and supplies the matrix helpers for bounds
 * and quarter turns.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderPipeline.h"
#include "engine/render/SortingLayers.h"

namespace engine {
namespace {
std::vector<Renderer*>& Registry() {
    // Never freed: objects still alive at exit unregister after static destructors ran.
    static auto* all = new std::vector<Renderer*>;
    return *all;
}
std::uint64_t g_nextCreation = 1;
} // namespace

Rect TransformedBounds(const Affine2D& m, Rect r) {
    const Vec2 c[4] = {m.Apply(r.min()), m.Apply({r.xMax(), r.y}), m.Apply({r.x, r.yMax()}), m.Apply(r.max())};
    Vec2 lo = c[0], hi = c[0];
    for (Vec2 p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Affine2D NudgeQuarterTurn(const Affine2D& m) {
    const float scale = std::max(std::fabs(m.b), std::fabs(m.c));
    // Only a matrix whose a and d are both tiny next to b and c is nudged. Identity has scale 0,
    // so its a of 1 exceeds the limit and it returns unchanged.
    if (std::fabs(m.a) > 1e-4f * scale || std::fabs(m.d) > 1e-4f * scale) return m;
    return m * Affine2D::Rotation(1e-3f);
}

Renderer::Renderer() {
    RenderPipeline::Install();
    _creation = g_nextCreation++;
    _slot = Registry().size();
    Registry().push_back(this);
}

Renderer::~Renderer() {
    auto& all = Registry();
    // Removal in constant time: the last renderer takes the freed slot and learns its new index.
    // With five entries, removing slot 1 moves slot 4 there.
    all[_slot] = all.back();
    all[_slot]->_slot = _slot;
    all.pop_back();
}

int Renderer::sortingLayerIndex() const { return SortingLayers::IndexOf(sortingLayerName); }

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

} // namespace engine
