#pragma once
// Clickable links inside a text label: a tap on a link opens its address in the browser.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"

namespace Quorrel::Frolix::UI::Widgets {

class TextMeshHyperLink : public engine::Behaviour, public engine::ui::IPointerClickHandler {
public:
    struct HyperLink {
        std::string id;
        std::string url;
    };

    engine::Ref<engine::ui::Text> text;
    std::vector<HyperLink> hyperLinks;

    void OnPointerClick(engine::ui::PointerEventData& e) override;
    // The address of the link under a screen point, or empty.
    std::string UrlAt(engine::Vec2 screen) const;
};

} // namespace Quorrel::Frolix::UI::Widgets
