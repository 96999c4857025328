/*
 * Runs the base slider's press handling first, then plays a punch if MayPunch allows it.
 */
#include "ui/widgets/PunchSlider.h"

#include "engine/ui/RectTransform.h"
#include "ui/widgets/PunchButton.h"

namespace Quorrel::Frolix::UI::Widgets {

void PunchSlider::OnPointerDown(engine::ui::PointerEventData& e) {
    Slider::OnPointerDown(e);
    if (!MayPunch(*this, e)) return;
    engine::Ref<PunchSlider> self(this);
    TapPunch::Play(transform(), animations).OnComplete([self] {
        // Only x is reset; this callback leaves y alone.
        if (self) self->rectTransform().SetAnchoredPositionX(0);
    });
}

} // namespace Quorrel::Frolix::UI::Widgets
