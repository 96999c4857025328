#pragma once
// One face of the seat screen's list. A tap sends it to the first free seat (or home from its
// seat); a drag carries it to a seat. A mostly vertical drag that starts in the list belongs to
// the list and scrolls it. A locked face opens the character-open popup instead.
#include <string>
#include <vector>

#include "core/data/Character.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Effects.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/widgets/FaceImage.h"

namespace Quorrel::Frolix::UI::Screens {

class DropZone;
class ScreenCharacter;

class DraggableFace : public engine::Behaviour, public engine::ui::IBeginDragHandler, public engine::ui::IDragHandler,
                      public engine::ui::IEndDragHandler, public engine::ui::IPointerClickHandler {
public:
    // Seconds of flight per reference pixel.
    static constexpr float SecondsPerUnit = 0.0005f;

    // Designer-set.
    engine::Ref<Widgets::FaceImage> faceImage;
    engine::Ref<engine::GameObject> locked;
    engine::Ref<engine::ui::UIEffect> uiEffect;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    float scrollRatio = 1;

    // The seat the face is heading for or sits in, and the seat it occupies once landed.
    engine::Ref<engine::ui::RectTransform> PlaceHolderParent;
    engine::Ref<DropZone> SelectedDropZone;

    const std::string& Id() const { return _character.id; }
    bool IsAvailable() const { return _available; }
    bool HasCharacter() const { return !_character.id.empty(); }
    // A drag that moves this face (not one handed to the list).
    bool IsDragged() const { return _dragging; }
    bool IsFlying() const { return _flight.IsActive(); }

    void Init(ScreenCharacter* screenCharacter, engine::ui::ScrollRect* scrollRect,
              engine::ui::RectTransform* parentToReturn, engine::ui::RectTransform* tempDragZone);
    // Shows the look; none leaves the slot empty and the face out of play.
    void Prepare(const General::Data::Character* character);
    void SetAvailable(bool state);

    // Seat or unseat at once, without seat events (the screen's own restore on show).
    void InstantPlace(DropZone* dropZone);
    void InstantBreak(DropZone* dropZone);
    // Back home at once from wherever it is (a flight cut short by a hide).
    void Settle();
    // Animated seat and unseat.
    void MovePlace(DropZone* dropZone);
    void MoveBreak(DropZone* dropZone);

    void OnPointerClick(engine::ui::PointerEventData& e) override;
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;

    // A seat took the drop: the face lands there when the drag ends.
    void AcceptDrop(DropZone* dropZone);

private:
    bool DuringScroll() const;
    void OpenCharacterPopup();
    void LiftToDragZone();
    void SetBlocking(bool on);
    // Flies to `target` (a seat or the home slot), then settles in it.
    void FlyTo(engine::ui::RectTransform* target, std::function<void()> landed);
    void SettleIn(engine::ui::RectTransform* parent);

    engine::Ref<ScreenCharacter> _screenCharacter;
    engine::Ref<engine::ui::ScrollRect> _scrollRect;
    engine::Ref<engine::ui::RectTransform> _parentToReturn;
    engine::Ref<engine::ui::RectTransform> _tempDragZone;
    engine::Ref<DropZone> _pendingZone;  // took the drop of the current drag
    General::Data::Character _character;
    bool _available = false;
    bool _controlScroll = false;
    bool _dragging = false;
    engine::Tween _flight;
};

} // namespace Quorrel::Frolix::UI::Screens
