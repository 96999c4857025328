#pragma once
// One tournament win medal of a result row; the animated one flies in when it was just won.
#include <string>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Quorrel::Frolix::UI::Screens {

class Medal : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::Image> image;
    engine::Vec2 medalSize{70, 70};
    engine::Ref<engine::ui::Image> step;
    engine::Vec2 stepSize{50, 50};

    void SetState(bool enable, const std::string& sprite);
    void SetState(bool enable);
    void SetState(bool enable, engine::Color color);
};

class MedalAnimated : public Medal {
public:
    float duration = 0.25f;
    float delay = 0.5f;
    engine::Vec2 startScale{3, 3};
    engine::Vec2 startOffset{50, 50};
    engine::Vec3 punch{0, 0, 2.5f};

    // With `rt`, the medal flies in and `rt` wobbles when it lands.
    void SetStateAnimate(bool enable, const std::string& sprite, engine::ui::RectTransform* rt);
};

} // namespace Quorrel::Frolix::UI::Screens
