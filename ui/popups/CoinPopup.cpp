/*
 * Closes a popup while coins fly from it to the opener's counter. CloseWithFlight adds the
 * flight's length to the hide delays, hides the popup and runs the coins in a sequence of their
 * own. FinishFlight then writes the total once, whether the sequence's end or the popup's
 * destruction gets there first.
 */
#include "ui/popups/CoinPopup.h"

#include <string>

namespace Quorrel::Frolix::UI::Popup {

void CoinPopup::Initialize() { flight.MakeCoins(RT()); }

void CoinPopup::BorrowPanel(engine::ui::RectTransform* panel, engine::Transform* parent, int siblingIndex) {
    if (auto* rt = RT()) _panel.Borrow(panel, parent, siblingIndex, *rt);
}

void CoinPopup::SetButtonsInteractable(bool on) {
    if (pickButton) pickButton->SetInteractable(on);
}

bool CoinPopup::CloseWithFlight(engine::ui::RectTransform* from, engine::ui::RectTransform* to, int endCount, int count,
                                engine::Ref<engine::ui::Text> label) {
    if (GetState() == State::Hidden || GetState() == State::Hidding) return false;
    // With either end null the length is 0, so the hide delays stay as they are and the sequence
    // goes straight to FinishFlight.
    const float length = (from && to) ? flight.Length() : 0.f;
    // The panels leave once the last coin has landed.
    for (auto& t : transitions) t.hideInfo.animationDelay += length;
    // OnHiding reads this flag, so it is set before Hide; otherwise the borrowed panel could go
    // back before the coins land.
    _flying = true;
    _label = label;
    _finalCount = endCount + count;
    SetButtonsInteractable(false);
    if (!Hide(false, Values{count}, false)) return false;

    _flightSequence = engine::Tween::NewSequence();
    if (from && to) flight.Fly(_flightSequence, *from, *to, endCount, count, label);
    engine::Ref<CoinPopup> self(this);
    _flightSequence.AppendInterval(0).OnComplete([self] {
        if (self) self->FinishFlight();
    });
    _flightSequence.SetUnscaled().SetLink(&gameObject()).Play();
    return true;
}

void CoinPopup::FinishFlight() {
    if (_finished) return;
    _finished = true;
    flight.Park();
    if (_label) _label->SetText(std::to_string(_finalCount));
}

void CoinPopup::OnHiding() {
    Popup::OnHiding();
    // A close without the flight (cancelled) gives the panel back at once.
    if (!_flying) _panel.Restore();
}

void CoinPopup::OnDestroy() {
    if (_flying) FinishFlight();
    _panel.Restore();
    Popup::OnDestroy();
}

} // namespace Quorrel::Frolix::UI::Popup
