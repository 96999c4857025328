/*
 * Offers an app update with two buttons and reports the choice as the popup's output. Build wires
 * each button to its handler, and both handlers close through Hide with a single bool, so the
 * opener can tell the answers apart by that value alone.
 */
#include "ui/popups/PopupAppUpdateMessage.h"

#include "engine/core/Scene.h"
#include "ui/popups/PopupLayout.h"

namespace Quorrel::Frolix::UI::Popup {

void PopupAppUpdateMessage::OnSkip() { Hide(false, Values{false}, false); }

void PopupAppUpdateMessage::OnUpdate() { Hide(false, Values{true}, false); }

engine::GameObject* PopupAppUpdateMessage::Build(engine::Transform* parent) {
    auto* popup = PopupLayout::Root<PopupAppUpdateMessage>(parent, "message-app-update", "PopupAppUpdateMessage");
    // The click handlers capture this reference and test it before use, rather than holding a raw
    // pointer to the popup.
    engine::Ref<PopupAppUpdateMessage> self(popup);
    // The backdrop gets no click handler here, unlike popups that close on an outside tap, so the
    // answer comes from one of the two buttons.
    PopupLayout::AddBackdrop(*popup);
    auto* panel = PopupLayout::AddPanel(*popup, {1100, 620});
    PopupLayout::AddTitle(panel, PopupLayout::Text("PopupAppUpdateMessage", "title"), 760);
    PopupLayout::AddText(panel, {0, 40}, {960, 300}, PopupLayout::Text("PopupAppUpdateMessage", "description"));
    PopupLayout::AddButton(panel, "Skip", {-230, -200}, {380, 120}, "ui/button_grey",
                           PopupLayout::Text("PopupAppUpdateMessage", "skip"), "", [self] {
                               if (self) self->OnSkip();
                           });
    PopupLayout::AddButton(panel, "Update", {230, -200}, {380, 120}, "ui/button_green",
                           PopupLayout::Text("PopupAppUpdateMessage", "update"), "icon/next", [self] {
                               if (self) self->OnUpdate();
                           });
    return &popup->gameObject();
}

void PopupAppUpdateMessage::RegisterTemplate() {
    engine::Templates::Register(TemplateKey, &PopupAppUpdateMessage::Build);
}

} // namespace Quorrel::Frolix::UI::Popup
