/*
 * Declares a button that carries an id and hands it, with itself, to the listeners of onClicked;
 * Refresh sets its look separately from the click.
 */
#pragma once
// A single level button: reports its id when pressed, with the tap punch.
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Effects.h"
#include "ui/widgets/AnimationInfo.h"

namespace Quorrel::Frolix::UI::Screens {

class LevelButton : public engine::ui::Button {
public:
    using AnimationInfo = Widgets::AnimationInfo;
    using OnClickedEvent = engine::Event<LevelButton*, const std::string&>;

    std::string id;
    std::vector<AnimationInfo> animations{AnimationInfo::ScalePunch()};
    // Effect factor 0 when available, 1 when not; Refresh does not block clicks.
    engine::Ref<engine::ui::UIEffect> uiEffect;
    // Shown while the button is the picked one.
    engine::Ref<engine::GameObject> mark;
    OnClickedEvent onClicked;

    void OnPointerClick(engine::ui::PointerEventData& e) override;
    void Refresh(bool picked, bool available);
};

} // namespace Quorrel::Frolix::UI::Screens
