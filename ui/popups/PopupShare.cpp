/*
 * Puts up a panel with one share button and turns its press into a share call whose answer closes
 * the popup. Share picks the link and hands text and link to ToolsManager; the callback then
 * passes the result and the app name to Hide. The button and backdrop handlers and the share
 * callback hold an engine::Ref and test it before touching the popup.
 */
#include "ui/popups/PopupShare.h"

#include "engine/core/Scene.h"
#include "services/ToolsManager.h"
#include "ui/popups/PopupLayout.h"

namespace Quorrel::Frolix::UI::Popup {

using MobileTools::ToolsManager;
using F = UIFactory;

void PopupShare::Share() {
    // A press that lands while the popup is hidden or on its way out is dropped, so it starts no
    // share.
    if (GetState() == State::Hidden || GetState() == State::Hidding) return;
    std::string link = androidLink;
    // A link set on the popup wins. Without one the store page is used, or the link stays empty if
    // there is no ToolsManager instance.
    if (link.empty())
        if (auto* tools = ToolsManager::Instance()) link = tools->StorePageUrl();
    engine::Ref<PopupShare> self(this);
    ToolsManager::ShareTextAndLink(androidMessage.GetLocalizedString(), link,
                                   [self](bool result, const std::string& app) {
                                       if (self) self->Hide(false, Values{result, app}, false);
                                   });
}

engine::GameObject* PopupShare::Build(engine::Transform* parent) {
    auto* popup = PopupLayout::Root<PopupShare>(parent, "share", "PopupShare");
    engine::Ref<PopupShare> self(popup);
    auto* backdrop = PopupLayout::AddBackdrop(*popup);
    backdrop->onClick.Subscribe([self] {
        if (self) self->Hide(true);
    });
    auto* panel = PopupLayout::AddPanel(*popup, {1100, 640});
    PopupLayout::AddTitle(panel, PopupLayout::Text("PopupShare", "title"), 760);
    auto* heart = F::Rect("Heart", panel, F::Center, {0, 110}, {150, 150});
    F::Image(heart, "icon/heart")->raycastTarget = false;
    PopupLayout::AddText(panel, {0, -50}, {960, 140}, PopupLayout::Text("PopupShare", "description"), 44);
    PopupLayout::AddButton(panel, "Share", {0, -215}, {480, 130}, "ui/button_blue",
                           PopupLayout::Text("PopupShare", "share"), "icon/share", [self] {
                               if (self) self->Share();
                           });
    return &popup->gameObject();
}

void PopupShare::RegisterTemplate() { engine::Templates::Register(TemplateKey, &PopupShare::Build); }

} // namespace Quorrel::Frolix::UI::Popup
