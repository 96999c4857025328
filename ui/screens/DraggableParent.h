#pragma once
// The home slot of one face in the seat screen's list.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace Quorrel::Frolix::UI::Screens {

class DraggableParent : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> rectTransform;

    engine::ui::RectTransform* RectTransform() const { return rectTransform.Get(); }
};

} // namespace Quorrel::Frolix::UI::Screens
