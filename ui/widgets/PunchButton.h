#pragma once
// A button that punches when pressed; and a bare button that only reports the press.
#include <vector>

#include "engine/base/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "ui/widgets/AnimationInfo.h"

namespace Quorrel::Frolix::UI::Widgets {

class PunchButton : public engine::ui::Button {
public:
    using AnimationInfo = Widgets::AnimationInfo;
    std::vector<AnimationInfo> animations{AnimationInfo::ScalePunch()};

    void OnPointerDown(engine::ui::PointerEventData& e) override;
};

class PointerDownButton : public engine::Behaviour, public engine::ui::IPointerDownHandler {
public:
    engine::Event<> onPointerDownEvent;
    void OnPointerDown(engine::ui::PointerEventData& e) override;
};

// The guard of every tap punch: the primary button on an active, interactable control.
bool MayPunch(const engine::ui::Selectable& control, const engine::ui::PointerEventData& e);

} // namespace Quorrel::Frolix::UI::Widgets
