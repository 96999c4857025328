/*
 * Plays the tap punch on a permitted press and gives the bare button its press event.
 */
#include "ui/widgets/PunchButton.h"

namespace Quorrel::Frolix::UI::Widgets {

bool MayPunch(const engine::ui::Selectable& control, const engine::ui::PointerEventData& e) {
    return e.button == engine::ui::InputButton::Left && control.isActiveAndEnabled() && control.IsInteractable();
}

void PunchButton::OnPointerDown(engine::ui::PointerEventData& e) {
    // The base button handles the press first, whether or not the punch may play.
    Button::OnPointerDown(e);
    if (MayPunch(*this, e)) TapPunch::Play(transform(), animations);
}

void PointerDownButton::OnPointerDown(engine::ui::PointerEventData& e) {
    // Checks the mouse button alone, without MayPunch's test for an interactable control.
    if (e.button == engine::ui::InputButton::Left) onPointerDownEvent.Invoke();
}

} // namespace Quorrel::Frolix::UI::Widgets
