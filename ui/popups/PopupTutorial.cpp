/*
 * Shows a header and a rules text taken from the first input value, with an Ok button below. Build
 * creates both labels empty and keeps them in header and description, which OnShowing fills on
 * each showing. Ok closes the popup as not cancelled, while a click on the backdrop cancels it.
 */
#include "ui/popups/PopupTutorial.h"

#include "engine/core/Scene.h"
#include "ui/popups/PopupLayout.h"

namespace Quorrel::Frolix::UI::Popup {

using F = UIFactory;

void PopupTutorial::OnShowing(const Values& inData) {
    const auto* data = PopupLayout::Arg<TutorialData>(inData, 0);
    // Missing or wrongly typed input closes the popup before either label is written, so they keep
    // their earlier texts.
    if (!data) {
        Hide(true, std::nullopt, true);
        return;
    }
    if (header) header->SetText(data->header);
    if (description) description->SetText(data->description);
}

engine::GameObject* PopupTutorial::Build(engine::Transform* parent) {
    auto* popup = PopupLayout::Root<PopupTutorial>(parent, "tutorial", "PopupTutorial");
    engine::Ref<PopupTutorial> self(popup);
    auto* backdrop = PopupLayout::AddBackdrop(*popup);
    backdrop->onClick.Subscribe([self] {
        if (self) self->Hide(true);
    });
    auto* panel = PopupLayout::AddPanel(*popup, {1400, 760});
    popup->header = PopupLayout::AddTitle(panel, "", 900);
    auto* text = F::Rect("Rules", panel, F::Center, {0, 20}, {1260, 460});
    popup->description = F::Label(text, "", 42, F::Ink, engine::HAlign::Left, engine::VAlign::Top);
    PopupLayout::AddButton(panel, "Ok", {0, -270}, {420, 130}, "ui/button_green",
                           PopupLayout::Text("PopupTutorial", "ok"), "icon/check", [self] {
                               if (self) self->Hide(false);
                           });
    return &popup->gameObject();
}

void PopupTutorial::RegisterTemplate() { engine::Templates::Register(TemplateKey, &PopupTutorial::Build); }

} // namespace Quorrel::Frolix::UI::Popup
