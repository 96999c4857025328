#pragma once
// A slider that punches when pressed and comes back to its place when the punch ends.
#include <vector>

#include "engine/ui/Slider.h"
#include "ui/widgets/AnimationInfo.h"

namespace Quorrel::Frolix::UI::Widgets {

class PunchSlider : public engine::ui::Slider {
public:
    using AnimationInfo = Widgets::AnimationInfo;
    std::vector<AnimationInfo> animations{AnimationInfo::ScalePunch(0.06f)};

    void OnPointerDown(engine::ui::PointerEventData& e) override;
};

} // namespace Quorrel::Frolix::UI::Widgets
