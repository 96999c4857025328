#pragma once
// Turns a rectangle in jumps: `step` degrees every `time` seconds of real time (loading marks
// tick on while the game is paused).
#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace Quorrel::Frolix::UI::Widgets {

class StepRotator : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> body;
    float step = 30;   // degrees per tick
    float time = 0.1f;  // seconds per tick

    void Update() override;

private:
    float _currentTime = 0;
};

} // namespace Quorrel::Frolix::UI::Widgets
