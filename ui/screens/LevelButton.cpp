/*
 * Runs the base click first, then reports the id and plays the punch.
 */
#include "ui/screens/LevelButton.h"

#include "ui/widgets/PunchButton.h"

namespace Quorrel::Frolix::UI::Screens {

void LevelButton::OnPointerClick(engine::ui::PointerEventData& e) {
    const bool punch = Widgets::MayPunch(*this, e);
    Button::OnPointerClick(e);
    // Handlers of the base click may have disabled the button, so its state is checked after them.
    if (!punch || !isActiveAndEnabled()) return;
    onClicked.Invoke(this, id);
    Widgets::TapPunch::Play(transform(), animations);
}

void LevelButton::Refresh(bool picked, bool available) {
    if (mark) mark->SetActive(picked);
    if (uiEffect) uiEffect->SetEffectFactor(available ? 0.f : 1.f);
}

} // namespace Quorrel::Frolix::UI::Screens
