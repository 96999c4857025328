/*
 * Draws a sprite or a plain colour inside its rectangle. Draw works out the final colour and the
 * fitted rectangle, then takes one of two paths. With mesh modifiers on the object, it builds a
 * grid, lets them rewrite it and draws triangles; this path does not read the image type or the
 * fill settings. Without them, the canvas gets the sprite as a simple, nine-sliced or partly
 * filled picture.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Effects.h"

namespace engine::ui {
namespace {
// spriteName returns a reference, so its empty answer needs an object that outlives the call.
const std::string kNoName;
}

void Image::SetSpriteName(const std::string& name) { _sprite = name.empty() ? Sprite() : SpriteAtlas::Get(name); }

const std::string& Image::spriteName() const { return _sprite ? _sprite.Name() : kNoName; }

void Image::SetFillAmount(float v) { _fillAmount = std::clamp(v, 0.f, 1.f); }

Vec2 Image::NativeSize() const {
    if (!_sprite) return {};
    const Vec2i px = _sprite.PixelSize();
    return {float(px.x), float(px.y)};
}

void Image::SetNativeSize() {
    if (_sprite) rectTransform().SetSizeDelta(NativeSize());
}

// Only enabled effects in Grayscale mode count, and the strongest wins rather than adding up. The
// image's own grey is a plain field that may hold any number, hence the final clamp.
float Image::EffectiveGrey() const {
    float g = grey;
    for (auto* e : gameObject().GetComponents<UIEffect>())
        if (e->enabled() && e->mode == UIEffect::Mode::Grayscale) g = std::max(g, e->effectFactor);
    return std::clamp(g, 0.f, 1.f);
}

float Image::CornerRadius() const {
    for (auto* r : gameObject().GetComponents<RoundedCorners>())
        if (r->enabled()) return r->radius;
    return 0;
}

// Shrinks one side to the sprite's ratio and shares out the freed space by the pivot. A 200x100
// sprite in a 100x100 rect has ratio 2 against 1, so the height becomes 50 and, with pivot y 0.5,
// y moves up by 25. Empty rects and sprites return early, which keeps both divisions away from
// zero.
Rect Image::DrawRect() const {
    Rect r = rectTransform().rect();
    if (!preserveAspect || !_sprite || r.width <= 0 || r.height <= 0) return r;
    const Vec2 n = NativeSize();
    if (n.x <= 0 || n.y <= 0) return r;
    const float spriteRatio = n.x / n.y, rectRatio = r.width / r.height;
    const Vec2 pivot = rectTransform().pivot();
    if (spriteRatio > rectRatio) {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::DrawMesh(const UIDrawContext& ctx, Color c, const std::vector<IMeshModifier*>& mods, Rect r) {
    int subdivisions = 1;
    for (auto* m : mods) subdivisions = std::max(subdivisions, m->Subdivisions());
    // Kept between frames, so an animated mesh allocates nothing once warm.
    static thread_local VertexHelper vh;
    vh.Clear();
    // The grid starts white because the image's colour is multiplied in after the modifiers have
    // run. Only columns are split, by the largest count a modifier asks for.
    vh.AddGrid(r, Color::White(), subdivisions, 1);
    for (auto* m : mods) m->ModifyMesh(vh);
    if (vh.indices.empty()) return;
    const float g = _sprite ? EffectiveGrey() : 0;
    auto draw = [&](const engine::Image* picture, float alphaFactor) {
        static thread_local std::vector<Vertex2D> verts;
        verts.clear();
        for (auto& v : vh.vertices) {
            Color vc = v.color * c;
            vc.a *= alphaFactor;
            verts.push_back({v.position, vc, v.uv});
        }
        ctx.canvas->DrawTriangles(verts, vh.indices, picture);
    };
    if (!_sprite) {
        draw(nullptr, 1);
        return;
    }
    auto picture = _sprite.GetImage();
    // Partial grey is two layers: the colour picture at full strength, then its grey copy over it
    // with alpha scaled by g. At 0.3 the grey layer has 30% of the alpha; from 1 on, the colour
    // layer is skipped.
    if (g < 1) draw(picture.get(), 1);
    if (g > 0) draw(picture->Greyscale().get(), g);
}

void Image::Draw(const UIDrawContext& ctx) {
    const Color c = DrawColor(ctx);
    if (c.a <= 0 || !ctx.canvas) return;
    const Rect r = DrawRect();
    if (r.width <= 0 || r.height <= 0) return;
    static thread_local std::vector<IMeshModifier*> mods;
    MeshModifiers(mods);
    if (!mods.empty()) {
        DrawMesh(ctx, c, mods, r);
        return;
    }
    if (!_sprite) {
        ctx.canvas->FillRect(r, c);
        return;
    }
    ImageStyle st;
    st.tint = c;
    st.grey = EffectiveGrey();
    if (type == Type::Filled) {
        switch (fillMethod) {
            case FillMethod::Horizontal:
                st.fill = engine::FillMethod::Horizontal;
                st.fillFromEnd = fillOrigin == Right;
                break;
            case FillMethod::Vertical:
                st.fill = engine::FillMethod::Vertical;
                st.fillFromEnd = fillOrigin == Top;
                break;
            case FillMethod::Radial360: {
                // Start angles in degrees, indexed by Origin360: bottom 270, right 0, top 90, left
                // 180. The clamp keeps an out-of-range origin inside the table.
                static const float kStart[4] = {270, 0, 90, 180};
                st.fill = engine::FillMethod::Radial360;
                st.fillStartAngle = kStart[std::clamp(fillOrigin, 0, 3)];
                st.fillClockwise = fillClockwise;
                break;
            }
        }
        st.fillAmount = _fillAmount;
        if (_fillAmount <= 0) return;
    }
    // A sliced image whose sprite has no border is drawn as a plain sprite, as is Tiled. The
    // border scale is the inverse of the multiplier, so 2 gives 0.5; the lower bound prevents a
    // division by zero.
    if (type == Type::Sliced && !_sprite.GetBorder().IsZero())
        ctx.canvas->DrawSlicedSprite(_sprite, r, 1.f / std::max(1e-3f, pixelsPerUnitMultiplier), st);
    else
        ctx.canvas->DrawSprite(_sprite, r, st);
}

} // namespace engine::ui
