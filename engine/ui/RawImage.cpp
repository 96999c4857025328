/*
 * Draws the chosen part of the texture over the element's rectangle, or a flat fill without one.
 */
#include "engine/ui/RawImage.h"

namespace engine::ui {

void RawImage::Draw(const UIDrawContext& ctx) {
    const Color c = DrawColor(ctx);
    if (c.a <= 0 || !ctx.canvas) return;
    const Rect r = rectTransform().rect();
    if (!texture) {
        ctx.canvas->FillRect(r, c);
        return;
    }
    ImageStyle st;
    st.tint = c;
    const float w = float(texture->Width()), h = float(texture->Height());
    // A 200-pixel-wide texture with uvRect.x 0.25 starts at pixel 50.
    st.source = {uvRect.x * w, uvRect.y * h, uvRect.width * w, uvRect.height * h};
    ctx.canvas->DrawImage(*texture, r, st);
}

} // namespace engine::ui
