/*
 * Supplies what graphics have in common: a grid mesh, a hit test on their rectangle, a draw colour
 * and timed tint fades. CrossFadeColor stores the start, target and duration in the graphic and
 * enters it in a shared list; StepCrossFades then advances the listed graphics and removes those
 * that are finished or gone. DrawColor multiplies the faded tint into the graphic's own colour and
 * applies the group alpha.
 */
#include "engine/ui/Graphic.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {
namespace {
std::vector<Ref<Graphic>>& Fading() {
    static std::vector<Ref<Graphic>> f;
    return f;
}
} // namespace

void VertexHelper::AddGrid(Rect r, Color color, int columns, int rows, Rect uv) {
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    // Indices start after the vertices already present, so several grids can share one helper.
    const int base = currentVertCount();
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x) {
            const float fx = float(x) / float(columns), fy = float(y) / float(rows);
            // uv y runs from the top of the picture, positions from the bottom.
            AddVert({{r.x + r.width * fx, r.y + r.height * fy}, color, {uv.x + uv.width * fx, uv.y + uv.height * (1 - fy)}});
        }
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            // A row holds columns + 1 vertices. With 2 columns and base 0, the first cell gives
            // triangles 0, 1, 4 and 0, 4, 3.
            const int i = base + y * (columns + 1) + x;
            AddTriangle(i, i + 1, i + columns + 2);
            AddTriangle(i, i + columns + 2, i + columns + 1);
        }
}

RectTransform& Graphic::rectTransform() const {
    auto* rt = gameObject().transformAs<RectTransform>();
    if (!rt) throw std::logic_error("UI graphics need a RectTransform: create the object with CreateWith<RectTransform>");
    return *rt;
}

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(true); }

void Graphic::CrossFadeColor(Color target, float duration, bool useAlpha) {
    if (!useAlpha) target.a = _tint.a;
    if (duration <= 0) {
        _tint = target;
        // Also stops a fade in progress; its list entry goes at the next StepCrossFades.
        _fadeDuration = 0;
        return;
    }
    _fadeFrom = _tint;
    _fadeTo = target;
    _fadeTime = 0;
    _fadeDuration = duration;
    auto& f = Fading();
    // Removing an older entry keeps each graphic listed once; a second entry would step its fade
    // twice per frame.
    std::erase_if(f, [&](const Ref<Graphic>& g) { return !g.Get() || g.Get() == this; });
    f.push_back(Ref<Graphic>(this));
}

void Graphic::CrossFadeAlpha(float alpha, float duration) {
    Color target = _tint;
    target.a = alpha;
    CrossFadeColor(target, duration, true);
}

void Graphic::StepFade(float dt) {
    if (_fadeDuration <= 0) return;
    _fadeTime += dt;
    // Capped at 1, so a long frame lands exactly on the target; 0.2 s into a 0.5 s fade gives 0.4.
    const float t = _fadeTime >= _fadeDuration ? 1.f : _fadeTime / _fadeDuration;
    _tint = Color::Lerp(_fadeFrom, _fadeTo, t);
    if (t >= 1) _fadeDuration = 0;
}

bool Graphic::AnyCrossFade() { return !Fading().empty(); }

void Graphic::StepCrossFades(float unscaledDelta) {
    // Steps over a copy, so the shared list can change without upsetting the loop.
    auto list = Fading();
    for (auto& r : list)
        if (auto* g = r.Get()) g->StepFade(unscaledDelta);
    std::erase_if(Fading(), [](const Ref<Graphic>& g) { return !g.Get() || g->_fadeDuration <= 0; });
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * _tint;
    c.a *= groupAlpha;
    return c;
}

Color Graphic::DrawColor(const UIDrawContext& ctx) const {
    Color own = DrawColor(ctx.groupAlpha);
    if (!ctx.hasOverrideColor) return own;
    Color c = ctx.overrideColor;
    // own.a already contains the group alpha, so only one of the two is applied.
    c.a *= ctx.overrideKeepsAlpha ? own.a : ctx.groupAlpha;
    return c;
}

bool Graphic::Raycast(Vec2 screen, const Canvas& cv) const {
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screen, cv.eventCamera());
}

void Graphic::PopulateMesh(VertexHelper& vh, int subdivisions) {
    vh.Clear();
    // Subdivisions split the width only; the height stays one cell.
    vh.AddGrid(rectTransform().rect(), Color::White(), subdivisions, 1);
}

void Graphic::MeshModifiers(std::vector<IMeshModifier*>& out) const {
    out.clear();
    for (auto& c : gameObject().components()) {
        if (c->IsDestroying()) continue;
        auto* b = dynamic_cast<Behaviour*>(c.get());
        // Components that are not Behaviours have no enabled switch and pass through.
        if (b && !b->enabled()) continue;
        if (auto* m = dynamic_cast<IMeshModifier*>(c.get())) out.push_back(m);
    }
}

void Graphic::OnEnable() {}
void Graphic::OnDisable() {}

} // namespace engine::ui
