/*
 * Sizes the rectangle from the sprite's pixels, its pixels per unit and ratio.
 */
#include "ui/widgets/FaceImage.h"

namespace Quorrel::Frolix::UI::Widgets {

float FaceImage::pixelsPerUnit() const {
    const float spritePpu = sprite() ? sprite().PixelsPerUnit() : 100.f;
    return spritePpu / 100.f * pixelsPerUnitMultiplier;
}

void FaceImage::Refresh() {
    if (!sprite()) return;
    auto& rt = rectTransform();
    rt.SetPivot(sprite().Pivot());
    const auto px = sprite().PixelSize();
    const float ppu = pixelsPerUnit();
    if (ppu <= 0) return;
    // A 200 pixel wide sprite at 100 pixels per unit and multiplier 1 becomes 200 / 1 * 0.5128,
    // about 102.6 wide.
    rt.SetSizeDelta(engine::Vec2{float(px.x), float(px.y)} / ppu * ratio);
}

} // namespace Quorrel::Frolix::UI::Widgets
