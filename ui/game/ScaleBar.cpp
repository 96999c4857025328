/*
 * Colours, empties and orients one bar, then forwards values to its slider; an unset image or
 * slider is skipped, but the turn still applies.
 */
#include "ui/game/ScaleBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Quorrel::Frolix::UI {

void ScaleBar::Init(engine::Color color, bool reverse) {
    if (scaleBarImage) scaleBarImage->color = color;
    if (scaleBarSlider) scaleBarSlider->SetValue(0);
    transform().SetLocalEulerAngles({0, 0, reverse ? 180.f : 0.f});
}

void ScaleBar::SetValue(float value) {
    if (scaleBarSlider) scaleBarSlider->SetValue(value);
}

} // namespace Quorrel::Frolix::UI
