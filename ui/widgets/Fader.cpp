/*
 * Sets a graphic's alpha from the scroll offset.
 */
#include "ui/widgets/Fader.h"

#include <algorithm>

namespace Quorrel::Frolix::UI::Widgets {

void Fader::Scroll(engine::Vec2) {
    if (!rectTransform || !graphic || !scrollRect || !scrollRect->content) return;
    const float h = rectTransform->size().y;
    if (h <= 0) return;
    const float y = scrollRect->content->anchoredPosition().y;
    // With h 100, y 25 gives 0.75; the clamp holds 1 when the content is pulled below its rest
    // position.
    graphic->color = graphic->color.WithAlpha(std::clamp((h - y) / h, 0.f, 1.f));
}

} // namespace Quorrel::Frolix::UI::Widgets
