/*
 * Draws an object's sprite with its pivot at the transform's origin, styled by the material
 * values, and clips it to or around the boxes of active masks. Draw picks the path from the mask
 * interaction, and DrawPicture makes the canvas call, possibly several times for one object, once
 * per clip rectangle. Masks enter a process-wide list when constructed and leave it when
 * destroyed, and each masked draw asks that list afresh. Overlap is tested in world space, while
 * clipping happens in view pixels.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
std::vector<SpriteMask*>& Masks() {
    // Never freed: objects still alive at exit unregister after static destructors ran.
    static auto* all = new std::vector<SpriteMask*>;
    return *all;
}

const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool Overlaps(Rect a, Rect b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); }

} // namespace

void SpriteRenderer::SetSpriteName(const std::string& name) {
    _sprite = name.empty() ? Sprite{} : SpriteAtlas::Get(name);
}

const std::string& SpriteRenderer::spriteName() const { return _sprite ? _sprite.Name() : EmptyName(); }

Vec2 SpriteRenderer::size() const {
    if (drawMode == SpriteDrawMode::Sliced || !_sprite) return _size;
    return _sprite.Size();
}

ImageStyle SpriteRenderer::Style() const {
    ImageStyle st;
    st.tint = color;
    st.flipX = flipX;
    st.flipY = flipY;
    const Vec3 e = transform().eulerAngles();
    st.squash = SquashFromEuler(e.x, e.y);
    if (material.fillAmount < 1) {
        // An amount below 1 needs some method to work with, so None falls back to the radial one.
        st.fill = material.fillMethod == FillMethod::None ? FillMethod::Radial360 : material.fillMethod;
        st.fillAmount = std::max(0.f, material.fillAmount);
        st.fillClockwise = material.fillClockwise;
        st.fillStartAngle = material.fillStartAngle;
    }
    st.grey = std::clamp(material.greyScale, 0.f, 1.f);
    if (st.grey > 0) {
        // Grey the tint as well: a red-tinted white sprite turns grey, not red.
        const float lum = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
        // Pure red has a luminance of 0.299, so a greyScale of 0.5 gives a tint of about (0.65,
        // 0.15, 0.15). Alpha is kept.
        st.tint = Color::Lerp(color, Color(lum, lum, lum, color.a), st.grey);
    }
    st.uvOffset = material.scrollOffset + Vec2{material.stripeOffset, 0};
    return st;
}

void SpriteRenderer::DrawPicture(Canvas2D& canvas, const Affine2D& m) const {
    canvas.SetTransform(NudgeQuarterTurn(m));
    const Vec2 s = size(), pivot = _sprite.Pivot();
    // The rectangle is laid around the pivot: a 2 x 1 sprite with pivot (0.5, 0) gives (-1, 0, 2,
    // 1), so local (0, 0) is the pivot.
    const Rect dst{-s.x * pivot.x, -s.y * pivot.y, s.x, s.y};
    ImageStyle st = Style();
    st.pivot = pivot;
    // The canvas puts a picture's top at the larger y when the view flips y; a mirrored object
    // cancels that flip, so flip the picture back to keep it upright.
    if (m.Determinant() > 0) st.flipY = !st.flipY;
    if (drawMode == SpriteDrawMode::Sliced)
        canvas.DrawSlicedSprite(_sprite, dst, 1.f / std::max(1e-3f, _sprite.PixelsPerUnit()), st);
    else
        canvas.DrawSprite(_sprite, dst, st);
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (!_sprite || material.fillAmount <= 0) return;
    const Affine2D m = LocalView(ctx);
    if (maskInteraction == SpriteMaskInteraction::None) {
        DrawPicture(ctx.canvas, m);
        return;
    }
    Rect bounds;
    GetWorldBounds(bounds);
    std::vector<Rect> masks;
    for (SpriteMask* mask : SpriteMask::Active()) {
        const Rect b = mask->WorldBounds();
        // Boxes that merely touch do not count as overlapping.
        if (Overlaps(b, bounds)) masks.push_back(TransformedBounds(ctx.view, b));
    }
    // Clip rectangles are in pixels, so the transform must be identity before PushClip.
    // DrawPicture installs its own transform, hence the second reset before PopClip.
    auto clipped = [&](Rect pixels) {
        if (pixels.width <= 0 || pixels.height <= 0) return;
        ctx.canvas.SetTransform(Affine2D::Identity());
        ctx.canvas.PushClip(pixels);
        DrawPicture(ctx.canvas, m);
        ctx.canvas.SetTransform(Affine2D::Identity());
        ctx.canvas.PopClip();
    };
    if (maskInteraction == SpriteMaskInteraction::VisibleInsideMask) {
        // With no overlapping mask nothing is drawn.
        for (const Rect& r : masks) clipped(r);
        return;
    }
    if (masks.empty()) {
        DrawPicture(ctx.canvas, m);
        return;
    }
    // Outside one mask: the four bands around it (further masks are not cut out).
    const Rect all = TransformedBounds(ctx.view, bounds);
    // With the sprite at (0, 0, 100, 50) and a mask at (30, 10, 200, 20), k is (30, 10, 70, 20).
    // The bands are then 10 high, 20 high and 30 wide, and the last has no width, so clipped skips
    // it.
    const Rect k = Intersect(masks.front(), all);
    clipped({all.x, all.y, all.width, k.y - all.y});
    clipped({all.x, k.yMax(), all.width, all.yMax() - k.yMax()});
    clipped({all.x, k.y, k.x - all.x, k.height});
    clipped({k.xMax(), k.y, all.xMax() - k.xMax(), k.height});
}

bool SpriteRenderer::GetWorldBounds(Rect& out) const {
    if (!_sprite) return false;
    const Vec2 s = size(), pivot = _sprite.Pivot();
    out = TransformedBounds(transform().localToWorld(), {-s.x * pivot.x, -s.y * pivot.y, s.x, s.y});
    return true;
}

// ---------------------------------------------------------------- SpriteMask

SpriteMask::SpriteMask() { Masks().push_back(this); }
SpriteMask::~SpriteMask() { std::erase(Masks(), this); }

Rect SpriteMask::WorldBounds() const {
    const Vec2 s = sprite ? sprite.Size() : size;
    // Without a sprite the box is centred on the object.
    const Vec2 pivot = sprite ? sprite.Pivot() : Vec2{0.5f, 0.5f};
    return TransformedBounds(transform().localToWorld(), {-s.x * pivot.x, -s.y * pivot.y, s.x, s.y});
}

std::vector<SpriteMask*> SpriteMask::Active() {
    std::vector<SpriteMask*> out;
    // The result is a fresh list, so callers iterate a copy and not the registry itself.
    for (SpriteMask* m : Masks())
        if (!m->IsDestroying() && m->isActiveAndEnabled()) out.push_back(m);
    return out;
}

} // namespace engine
