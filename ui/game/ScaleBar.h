#pragma once
// A coloured power bar of one seat.
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace Quorrel::Frolix::UI {

class ScaleBar : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::ui::Image> scaleBarImage;  // the fill
    engine::Ref<engine::ui::Slider> scaleBarSlider;

    // The fill takes the colour, the value drops to 0, and the bar is turned half round when
    // `reverse` (it then grows the other way), else its turn is cleared.
    void Init(engine::Color color, bool reverse);
    void SetValue(float value);
};

} // namespace Quorrel::Frolix::UI
