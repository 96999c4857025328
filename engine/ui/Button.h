#pragma once
#include "engine/base/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// A press-and-release on the button, while interactable, raises onClick.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    // Clicks from code, under the same guard.
    void Press();
};

} // namespace engine::ui
