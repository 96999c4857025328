#pragma once
// One seat of the seat screen: the colour it stands for, the face in it and, while it is free,
// its bot switch. A face dropped on it or flown to it raises onPickEvent when it lands; a face
// leaving it raises onUnPickEvent.
#include <array>
#include <string>

#include "core/Players.h"
#include "engine/base/Event.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Quorrel::Frolix::UI::Screens {

class DraggableFace;
class ScreenCharacter;

class DropZone : public engine::Behaviour, public engine::ui::IDropHandler, public engine::ui::IPointerClickHandler {
public:
    using OnDropEvent = engine::Event<const std::string&, General::Enums::Players>;

    // Designer-set.
    engine::Ref<engine::ui::RectTransform> rectTransform;
    General::Enums::Players player = General::Enums::Players::Blue;
    OnDropEvent onPickEvent;
    OnDropEvent onUnPickEvent;
    engine::Ref<engine::ui::Image> botImage;  // the switch; its object comes and goes
    std::array<std::string, 2> botSprites{"ui/toggle_on", "ui/toggle_off"};  // [0] on, [1] off
    engine::Ref<ScreenCharacter> screenCharacter;

    // The face in the seat or on its way there.
    engine::Ref<engine::GameObject> Picked;
    engine::Ref<DraggableFace> PickedFace;

    engine::ui::RectTransform* RT() const { return rectTransform.Get(); }
    General::Enums::Players Player() const { return player; }

    bool IsAI() const { return _isAI; }
    void SetIsAI(bool on);
    // Whether the bot switch is in view now.
    bool IsSwitchVisible() const;

    void Pick(const std::string& characterId);
    void UnPick(const std::string& characterId);
    // The switch shows while `visible` and the seat is free.
    void SetVisible(bool visible);

    // Takes a face that is really being dragged and may be seated; anything else is left alone.
    void OnDrop(engine::ui::PointerEventData& e) override;
    // Flips the bot switch of a free seat whose switch shows.
    void OnPointerClick(engine::ui::PointerEventData& e) override;

private:
    bool _isAI = false;
};

} // namespace Quorrel::Frolix::UI::Screens
