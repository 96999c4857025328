#pragma once
// Fades a graphic out as a scroll view's content moves up over the fading area: opaque with the
// list at rest, gone once the content has moved up by the area's height.
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Quorrel::Frolix::UI::Widgets {

class Fader : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::Graphic> graphic;
    engine::Ref<engine::ui::ScrollRect> scrollRect;

    // Bound to the scroll view's value change; the value itself is not read.
    void Scroll(engine::Vec2 value);
};

} // namespace Quorrel::Frolix::UI::Widgets
