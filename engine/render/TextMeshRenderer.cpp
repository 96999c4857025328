#include "engine/render/TextMeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/LocalizedFont.h"

namespace engine {

TextStyle TextMeshRenderer::Style() const {
    TextStyle st;
    st.font = font ? font : LocalizedFont::Active();
    st.size = fontSize;
    st.color = color;
    st.align = alignment;
    st.valign = verticalAlignment;
    st.rich = richText;
    st.bold = bold;
    st.wrap = boxSize.x > 0;
    return st;
}

Rect TextMeshRenderer::LocalBox() const {
    Vec2 s = boxSize;
    if (s.x <= 0 || s.y <= 0) {
        // Measured at a size where glyph metrics are exact, then scaled to world units.
        constexpr float kMeasureSize = 100;
        TextStyle st = Style();
        const float k = fontSize > 0 ? fontSize / kMeasureSize : 1.f;
        st.size = kMeasureSize;
        const Vec2 m = MeasureText(text, st, s.x > 0 ? s.x / k : 0) * k;
        if (s.x <= 0) s.x = m.x;
        if (s.y <= 0) s.y = m.y;
    }
    return {-s.x / 2, -s.y / 2, s.x, s.y};
}

void TextMeshRenderer::Draw(RenderContext& ctx) {
    if (text.empty() || fontSize <= 0) return;
    Affine2D m = LocalView(ctx);
    // Text reads upright only under a y-flipping view; a mirrored object cancels the flip.
    if (m.Determinant() > 0) m = m * Affine2D::Scaling({1, -1});
    ctx.canvas.SetTransform(NudgeQuarterTurn(m));
    ctx.canvas.DrawText(text, LocalBox(), Style());
}

bool TextMeshRenderer::GetWorldBounds(Rect& out) const {
    if (text.empty()) return false;
    const Rect b = LocalBox();
    out = TransformedBounds(transform().localToWorld(), b);
    return true;
}

} // namespace engine
