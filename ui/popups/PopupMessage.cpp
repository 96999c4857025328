/*
 * Shows one message or question in a single layout that holds all three buttons. Build wires the
 * buttons and leaves the texts empty; OnShowing then fills them, picks the buttons by type and
 * stores the action. The three buttons end in OnRequest, which runs the action on yes and closes,
 * while the backdrop closes directly.
 */
#include "ui/popups/PopupMessage.h"

#include "engine/core/Scene.h"
#include "ui/popups/PopupLayout.h"

namespace Quorrel::Frolix::UI::Popup {

void PopupMessage::OnShowing(const Values& inData) {
    const auto* data = PopupLayout::Arg<MessageData>(inData, 0);
    // Missing input, or input of another type, falls back to a default record: empty texts, the OK
    // button and no action.
    const MessageData shown = data ? *data : MessageData{};
    if (header) header->SetText(shown.header);
    if (description) description->SetText(shown.description);
    const bool request = shown.type == Type::Request;
    if (yesButton) yesButton->SetActive(request);
    if (noButton) noButton->SetActive(request);
    if (okButton) okButton->SetActive(!request);
    // A question is answered, not tapped away.
    if (blackButton) blackButton->SetInteractable(!request);
    _action = shown.action;
}

void PopupMessage::OnRequest(bool isYes) {
    // The buttons can still be tapped while the popup is closing; without this check a second tap
    // on yes would run the action again.
    if (GetState() == State::Hidden || GetState() == State::Hidding) return;
    // Called through a copy, so the running function stays alive even if the action leads to
    // OnShowing and _action is replaced.
    auto action = _action;
    if (isYes && action) action();
    Hide(false, std::nullopt, false);
}

engine::GameObject* PopupMessage::Build(engine::Transform* parent) {
    auto* popup = PopupLayout::Root<PopupMessage>(parent, "message", "PopupMessage");
    engine::Ref<PopupMessage> self(popup);
    popup->blackButton = PopupLayout::AddBackdrop(*popup);
    popup->blackButton->onClick.Subscribe([self] {
        if (self) self->Hide(true);
    });
    auto* panel = PopupLayout::AddPanel(*popup, {1100, 620});
    popup->header = PopupLayout::AddTitle(panel, "", 760);
    popup->description = PopupLayout::AddText(panel, {0, 40}, {960, 300}, "");
    auto* yes = PopupLayout::AddButton(panel, "Yes", {-230, -200}, {380, 120}, "ui/button_green",
                                       PopupLayout::Text("PopupMessage", "yes"), "icon/check", [self] {
                                           if (self) self->OnRequest(true);
                                       });
    auto* no = PopupLayout::AddButton(panel, "No", {230, -200}, {380, 120}, "ui/button_red",
                                      PopupLayout::Text("PopupMessage", "no"), "icon/cross", [self] {
                                          if (self) self->OnRequest(false);
                                      });
    // OK answers false, so an action passed with a plain message is not run.
    auto* ok = PopupLayout::AddButton(panel, "Ok", {0, -200}, {380, 120}, "ui/button_green",
                                      PopupLayout::Text("PopupMessage", "ok"), "", [self] {
                                          if (self) self->OnRequest(false);
                                      });
    popup->yesButton = &yes->gameObject();
    popup->noButton = &no->gameObject();
    popup->okButton = &ok->gameObject();
    return &popup->gameObject();
}

void PopupMessage::RegisterTemplate() { engine::Templates::Register(TemplateKey, &PopupMessage::Build); }

} // namespace Quorrel::Frolix::UI::Popup
