/*
 * Turns a click into a link id from the label, looks up that id's address and opens it.
 */
#include "ui/widgets/TextMeshHyperLink.h"

#include "engine/render/UrlOpener.h"
#include "ui/UICamera.h"

namespace Quorrel::Frolix::UI::Widgets {

std::string TextMeshHyperLink::UrlAt(engine::Vec2 screen) const {
    if (!text) return {};
    const std::string id = text->LinkAt(screen, Screens::UICamera::EventCamera());
    // Returning here means an entry with an empty id can never match.
    if (id.empty()) return {};
    // When ids repeat, the first entry wins.
    for (const auto& link : hyperLinks)
        if (link.id == id) return link.url;
    return {};
}

void TextMeshHyperLink::OnPointerClick(engine::ui::PointerEventData& e) {
    const std::string url = UrlAt(e.position);
    // The opener takes web addresses only and starts no shell.
    if (!url.empty()) engine::OpenURL(url);
}

} // namespace Quorrel::Frolix::UI::Widgets
