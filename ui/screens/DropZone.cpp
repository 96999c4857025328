/*
 * Keeps one seat's occupant and bot switch, and reports changes through events or to the screen.
 * `Picked` marks the seat as taken from the moment a face is accepted, which blocks further drops
 * and switch taps, while `Pick` is called later, when the face lands.
 */
#include "ui/screens/DropZone.h"

#include "ui/UISound.h"
#include "ui/screens/DraggableFace.h"
#include "ui/screens/ScreenCharacter.h"

namespace Quorrel::Frolix::UI::Screens {

void DropZone::SetIsAI(bool on) {
    _isAI = on;
    if (botImage) botImage->SetSpriteName(botSprites[on ? 0 : 1]);
}

bool DropZone::IsSwitchVisible() const { return botImage && botImage->gameObject().activeSelf(); }

void DropZone::Pick(const std::string& characterId) { onPickEvent.Invoke(characterId, player); }

void DropZone::UnPick(const std::string& characterId) { onUnPickEvent.Invoke(characterId, player); }

void DropZone::SetVisible(bool visible) {
    if (!botImage) return;
    botImage->gameObject().SetActive(visible && !Picked);
    botImage->SetSpriteName(botSprites[_isAI ? 0 : 1]);
}

void DropZone::OnDrop(engine::ui::PointerEventData& e) {
    if (Picked) return;
    auto* dragged = e.pointerDrag.Get();
    auto* face = dragged ? dragged->GetComponent<DraggableFace>() : nullptr;
    // A locked face, or a drag the list took over for scrolling, has no business in a seat.
    if (!face || !face->IsAvailable() || !face->IsDragged()) return;
    // The seat is claimed at once, then the face is told to fly here when its drag ends.
    PickedFace = face;
    Picked = dragged;
    face->AcceptDrop(this);
}

void DropZone::OnPointerClick(engine::ui::PointerEventData& e) {
    if (e.button != engine::ui::InputButton::Left) return;
    if (Picked || !IsSwitchVisible()) return;
    // The flag is flipped first, and the branch below reads the new value. `SetIsAI` alone changes
    // the flag and sprite without telling the screen.
    SetIsAI(!_isAI);
    UISound::Vibrate(General::Common::VibrationType::Tap);
    if (!screenCharacter) return;
    if (_isAI) screenCharacter->AddAI(player);
    else screenCharacter->RemoveAI(player);
}

} // namespace Quorrel::Frolix::UI::Screens
