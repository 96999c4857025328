#pragma once
// The screen "characters": the people at the device take the four seats before a quick game, a
// tournament or a board game. A face goes to a seat by a tap (the first free seat) or a drag;
// each free seat has a bot switch. Every seat change is written into the current challenge at
// once; bots join only when the challenge starts.
#include <string>
#include <vector>

#include "core/Challenge.h"
#include "core/Players.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/Screen.h"
#include "ui/screens/DraggableFace.h"
#include "ui/screens/DraggableParent.h"
#include "ui/screens/DropZone.h"

namespace Quorrel::Frolix::UI::Screens {

class ScreenCharacter : public Screen {
public:
    static constexpr const char* TemplateKey = "screens/characters";
    static constexpr const char* Strings = "ScreenCharacter";

    enum class ButtonState : int { None = 0, Forward = 1 };

    // Designer-set. The slot and face templates are builders of this screen.
    Transition forwardButtonTransition;
    std::vector<engine::Ref<DropZone>> dropZones;  // the order a tapped face looks for a seat in
    engine::Ref<engine::ui::RectTransform> tempDragZone;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::RectTransform> scrollContent;

    void Initialize() override;
    void Show(bool immediate) override;
    void Hide(bool immediate) override;

    void RefreshFaces();
    void CheckPicked();
    void CheckButtons(bool instant);

    // Seat events.
    void PickCharacter(const std::string& id, General::Enums::Players player);
    void UnPickCharacter(const std::string& id, General::Enums::Players player);
    void AddAI(General::Enums::Players player);
    void RemoveAI(General::Enums::Players player);

    void Back();
    void Forward();

    // The first seat without a face, or null.
    DropZone* FreeDropZone() const;
    DropZone* ZoneOf(General::Enums::Players player) const;
    const std::vector<engine::Ref<DraggableFace>>& Faces() const { return _draggableFaces; }
    DraggableFace* FaceOf(const std::string& characterId) const;
    ButtonState GetButtonState() const { return _buttonState; }

    // Forward shows once the seats (people, and bots when someone sits) pass the type's need:
    // one seat for a quick game, two for a tournament or a board game.
    static bool ForwardVisible(General::Common::Challenge::Type type, int people, int activeBots);

    static engine::GameObject* Build(engine::Transform* parent);

private:
    General::Common::Challenge* CurrentChallenge() const;
    // Makes one slot with its face under the list's content.
    DraggableFace* MakeFace(int index);

    std::vector<engine::Ref<DraggableFace>> _draggableFaces;
    ButtonState _buttonState = ButtonState::None;
};

} // namespace Quorrel::Frolix::UI::Screens
