/*
 * Moves a face between its home slot and a seat, by tap, by drag or at once when the screen
 * restores its state. Animated moves first lift the face into the drag zone, then `FlyTo` carries
 * it and `SettleIn` makes it a child of its destination. The face and the seat point at each other
 * through `SelectedDropZone` and `Picked`/`PickedFace`, and both sides have to be changed
 * together. A drag belongs either to the face (`_dragging`) or to the list (`_controlScroll`), and
 * a face in flight ignores taps and new drags.
 */
#include "ui/screens/DraggableFace.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/UISound.h"
#include "ui/popup/PopupManager.h"
#include "ui/screens/DropZone.h"
#include "ui/screens/ScreenCharacter.h"

namespace Quorrel::Frolix::UI::Screens {

using engine::ui::RectTransform;
using General::Common::VibrationType;

void DraggableFace::Init(ScreenCharacter* screenCharacter, engine::ui::ScrollRect* scrollRect,
                         RectTransform* parentToReturn, RectTransform* tempDragZone) {
    _screenCharacter = screenCharacter;
    _scrollRect = scrollRect;
    _parentToReturn = parentToReturn;
    _tempDragZone = tempDragZone;
}

void DraggableFace::Prepare(const General::Data::Character* character) {
    // An empty character clears the id, which makes `HasCharacter` false and so turns off taps and
    // drags for this slot.
    _character = character ? *character : General::Data::Character{};
    gameObject().SetActive(character != nullptr);
    if (!character) {
        SetAvailable(false);
        return;
    }
    // A face is open if it costs nothing, if its id is among the saved opened ones, or if the game
    // manager reports it as rewarded; the later checks run only when the earlier ones fail.
    bool available = character->cost == 0;
    if (!available) {
        const auto& opened = General::Common::SaveManager::Personal().opened;
        available = std::find(opened.begin(), opened.end(), character->id) != opened.end();
    }
    if (!available)
        if (auto* manager = General::Common::GameManager::Existing()) available = manager->IsRewarded(character->id);
    SetAvailable(available);
    if (faceImage) {
        faceImage->SetSpriteName(character->icon);
        faceImage->Refresh();
    }
}

void DraggableFace::SetAvailable(bool state) {
    _available = state;
    if (locked) locked->SetActive(!state);
    if (uiEffect) uiEffect->SetEffectFactor(state ? 0.f : 1.f);
}

void DraggableFace::SetBlocking(bool on) {
    if (canvasGroup) canvasGroup->blocksRaycasts = on;
}

void DraggableFace::SettleIn(RectTransform* parent) {
    if (!parent || !rectTransform) return;
    rectTransform->SetParent(parent, false);
    rectTransform->SetAnchoredPosition({0, 0});
    rectTransform->SetRotation(0);
}

void DraggableFace::InstantPlace(DropZone* dropZone) {
    if (!dropZone) return;
    _flight.Kill();
    SelectedDropZone = dropZone;
    PlaceHolderParent = dropZone->RT();
    dropZone->Picked = &gameObject();
    dropZone->PickedFace = this;
    SetBlocking(true);
    SettleIn(dropZone->RT());
}

void DraggableFace::InstantBreak(DropZone* dropZone) {
    _flight.Kill();
    if (dropZone) {
        dropZone->Picked.Reset();
        dropZone->PickedFace.Reset();
    }
    PlaceHolderParent.Reset();
    SelectedDropZone.Reset();
    Settle();
}

// Ends a flight and any drag state, but leaves the seat links alone; `InstantBreak` clears those
// before it calls this.
void DraggableFace::Settle() {
    _flight.Kill();
    _dragging = false;
    _controlScroll = false;
    _pendingZone.Reset();
    SetBlocking(true);
    SettleIn(_parentToReturn.Get());
}

void DraggableFace::LiftToDragZone() {
    if (!rectTransform || !_tempDragZone) return;
    rectTransform->SetParent(_tempDragZone.Get(), true);
    rectTransform->SetAsLastSibling();
    SetBlocking(false);
}

// Start and target are compared in the space of the current parent, so the face must be lifted
// before this call, not after. The time grows with the distance: an offset of 300 by 400 is 500
// units and takes 500 * 0.0005 = 0.25 s. Without a target nothing moves and `landed` isn't called.
void DraggableFace::FlyTo(RectTransform* target, std::function<void()> landed) {
    _flight.Kill();
    if (!target || !rectTransform) return;
    auto* zone = rectTransform->parent();
    const engine::Vec3 to3 = target->position();
    const engine::Vec2 to = zone ? zone->InverseTransformPoint(engine::Vec2{to3.x, to3.y}) : engine::Vec2{to3.x, to3.y};
    const engine::Vec3 from = rectTransform->localPosition();
    const float distance = std::hypot(to.x - from.x, to.y - from.y);
    engine::Ref<DraggableFace> self(this);
    engine::Ref<RectTransform> dest(target);
    _flight = engine::Tween::LocalMove(rectTransform.Get(), {to.x, to.y, from.z}, distance * SecondsPerUnit);
    _flight.SetUnscaled().OnComplete([self, dest, landed] {
        if (!self) return;
        self->SetBlocking(true);
        UISound::Vibrate(VibrationType::Tap);
        self->SettleIn(dest.Get());
        // Runs last, so a seat's listeners find the face already settled and taking the pointer
        // again.
        if (landed) landed();
    });
}

void DraggableFace::MovePlace(DropZone* dropZone) {
    if (!dropZone) return;
    LiftToDragZone();
    // The seat is claimed before the flight, so `DropZone::OnDrop` turns away another face
    // meanwhile; the pick event waits for the landing.
    SelectedDropZone = dropZone;
    PlaceHolderParent = dropZone->RT();
    dropZone->Picked = &gameObject();
    dropZone->PickedFace = this;
    engine::Ref<DropZone> zone(dropZone);
    const std::string id = Id();
    FlyTo(dropZone->RT(), [zone, id] {
        if (zone) zone->Pick(id);
    });
}

void DraggableFace::MoveBreak(DropZone* dropZone) {
    LiftToDragZone();
    PlaceHolderParent.Reset();
    if (dropZone) {
        // The seat is emptied before `UnPick`, so listeners already see it free. Unlike the pick,
        // this event is raised at the start of the flight.
        dropZone->Picked.Reset();
        dropZone->PickedFace.Reset();
        dropZone->UnPick(Id());
    }
    SelectedDropZone.Reset();
    if (rectTransform) rectTransform->SetRotation(0);
    FlyTo(_parentToReturn.Get(), nullptr);
}

bool DraggableFace::DuringScroll() const {
    if (_controlScroll) return true;
    return _scrollRect && _scrollRect->isDragging();
}

void DraggableFace::OpenCharacterPopup() {
    auto* popups = Popup::PopupManager::Existing();
    if (!popups) return;
    engine::Ref<DraggableFace> self(this);
    const std::string id = Id();
    popups->Show("character-open", {id}, [self, id](bool cancelled, const std::optional<Popup::Values>&) {
        if (cancelled || !self) return;
        // The popup's result only says whether it was cancelled, so the save and the rewards are
        // asked again. This can open the face but never locks it.
        const auto& opened = General::Common::SaveManager::Personal().opened;
        bool available = std::find(opened.begin(), opened.end(), id) != opened.end();
        if (auto* manager = General::Common::GameManager::Existing(); manager && !available)
            available = manager->IsRewarded(id);
        if (available) self->SetAvailable(true);
    });
}

void DraggableFace::OnPointerClick(engine::ui::PointerEventData& e) {
    if (e.button != engine::ui::InputButton::Left || !HasCharacter() || IsFlying()) return;
    if (DuringScroll()) return;
    if (!_available) {
        UISound::Vibrate(VibrationType::Tap);
        OpenCharacterPopup();
        return;
    }
    // A seated face goes home before a free seat is looked for, so a tap on it never moves it to
    // another seat.
    if (SelectedDropZone) {
        UISound::Vibrate(VibrationType::Tap);
        MoveBreak(SelectedDropZone.Get());
        return;
    }
    auto* seat = _screenCharacter ? _screenCharacter->FreeDropZone() : nullptr;
    if (!seat) return;
    UISound::Vibrate(VibrationType::Tap);
    MovePlace(seat);
}

void DraggableFace::OnBeginDrag(engine::ui::PointerEventData& e) {
    _dragging = false;
    _pendingZone.Reset();
    if (!HasCharacter() || IsFlying()) return;
    const engine::Vec2 moved = e.position - e.pressPosition;
    // With a `scrollRatio` of 1, a move of 10 across and 30 up goes to the list, and 30 across and
    // 10 up lifts the face. A seated face skips this test and can be pulled out in any direction.
    if (std::abs(moved.y) > std::abs(moved.x) * scrollRatio && !SelectedDropZone) {
        _controlScroll = true;
        if (_scrollRect) _scrollRect->OnBeginDrag(e);
        return;
    }
    UISound::Vibrate(VibrationType::Tap);
    // Returning with `_dragging` still false makes `OnDrag` ignore the rest of the gesture and a
    // seat refuse the drop.
    if (!_available) {
        OpenCharacterPopup();
        return;
    }
    if (auto* seat = SelectedDropZone.Get()) {
        PlaceHolderParent.Reset();
        seat->Picked.Reset();
        seat->PickedFace.Reset();
        seat->UnPick(Id());
        SelectedDropZone.Reset();
    }
    LiftToDragZone();
    _dragging = true;
}

void DraggableFace::OnDrag(engine::ui::PointerEventData& e) {
    if (_controlScroll) {
        if (_scrollRect) _scrollRect->OnDrag(e);
        return;
    }
    if (!_dragging || !rectTransform) return;
    engine::Vec3 world;
    if (engine::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rectTransform, e.position,
                                                                             e.pressEventCamera, world))
        rectTransform->SetPosition(world);
}

// Only notes the seat; the flight starts in `OnEndDrag`. The drop has to arrive before that call,
// which clears `_dragging` and would make the seat refuse the face.
void DraggableFace::AcceptDrop(DropZone* dropZone) {
    if (!dropZone) return;
    _pendingZone = dropZone;
    PlaceHolderParent = dropZone->RT();
}

void DraggableFace::OnEndDrag(engine::ui::PointerEventData& e) {
    // A face still in flight keeps letting the pointer through until it lands.
    if (!IsFlying()) SetBlocking(true);
    if (_controlScroll) {
        _controlScroll = false;
        if (_scrollRect) _scrollRect->OnEndDrag(e);
        return;
    }
    if (!_dragging) return;
    _dragging = false;
    SetBlocking(false);  // until it lands
    if (auto* zone = _pendingZone.Get(); zone && PlaceHolderParent) {
        _pendingZone.Reset();
        engine::Ref<DraggableFace> self(this);
        engine::Ref<DropZone> seat(zone);
        const std::string id = Id();
        // `SelectedDropZone` is set only on landing here, whereas `MovePlace` sets it before the
        // flight. The seat itself was already claimed in `OnDrop`.
        FlyTo(zone->RT(), [self, seat, id] {
            if (!self || !seat) return;
            self->SelectedDropZone = seat;
            seat->Pick(id);
        });
        return;
    }
    // No seat took the face, so it flies home. No unpick event is needed, as `OnBeginDrag` raised
    // it when the face left its seat.
    _pendingZone.Reset();
    PlaceHolderParent.Reset();
    if (rectTransform) rectTransform->SetRotation(0);
    FlyTo(_parentToReturn.Get(), nullptr);
}

} // namespace Quorrel::Frolix::UI::Screens
