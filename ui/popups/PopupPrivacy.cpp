/*
 * Asks for consent and hands the answer to the opener in one of two ways: through the record's
 * action, or, when plain texts were passed, by the confirmed close itself. OnShowing reads either
 * form, sets which ways of closing are open and resets the age and the confirm button. OnConfirm
 * then locks the button, runs the action if there is one and hides the popup.
 */
#include "ui/popups/PopupPrivacy.h"

#include "engine/core/Scene.h"
#include "ui/UIFactory.h"
#include "ui/popups/PopupLayout.h"

namespace Quorrel::Frolix::UI::Popup {

using F = UIFactory;

void PopupPrivacy::OnShowing(const Values& inData) {
    PrivacyData data;
    if (const auto* record = PopupLayout::Arg<PrivacyData>(inData, 0)) {
        data = *record;
    } else {
        // The three texts alone: the opener takes a confirmed close as the consent.
        if (const auto* s = PopupLayout::Arg<std::string>(inData, 0)) data.header = *s;
        // Each text is read on its own, and a missing one stays empty. The any_cast needs an exact
        // std::string, so a string literal stored as const char* is ignored.
        if (const auto* s = PopupLayout::Arg<std::string>(inData, 1)) data.description = *s;
        if (const auto* s = PopupLayout::Arg<std::string>(inData, 2)) data.confirm = *s;
    }
    if (header) header->SetText(data.header);
    if (description) description->SetText(data.description);
    if (confirm) confirm->SetText(data.confirm);
    // Plain texts leave the type at its default, OnStart, so that form also locks the backdrop and
    // the back button.
    const bool fromSettings = data.type == Type::OnSettings;
    if (blackButton) blackButton->SetInteractable(fromSettings);
    // At first start the launch waits for the answer: nothing but the confirm button closes it.
    canAndroidBackClose = fromSettings;
    if (ageGroup) ageGroup->SetActive(false);
    // The age group stays hidden and nothing else here writes _age, so the action receives 21.
    _age = DefaultAge;
    // OnConfirm switches the button off, so a popup shown again needs it switched back on.
    if (confirmButton) confirmButton->SetInteractable(true);
    _action = data.action;
}

void PopupPrivacy::OnSliderChange(float) {}

void PopupPrivacy::OnConfirm() {
    // Together with the disabled button, this keeps a second tap during the close from reporting
    // the consent twice.
    if (GetState() == State::Hidden || GetState() == State::Hidding) return;
    if (confirmButton) confirmButton->SetInteractable(false);
    auto action = _action;
    if (action) action(_age);
    // False tells this close from the backdrop's Hide(true), which matters to an opener that
    // passed no action.
    Hide(false, std::nullopt, false);
}

engine::GameObject* PopupPrivacy::Build(engine::Transform* parent) {
    auto* popup = PopupLayout::Root<PopupPrivacy>(parent, "privacy", "PopupPrivacy");
    engine::Ref<PopupPrivacy> self(popup);
    popup->blackButton = PopupLayout::AddBackdrop(*popup);
    popup->blackButton->onClick.Subscribe([self] {
        if (self) self->Hide(true);
    });
    auto* panel = PopupLayout::AddPanel(*popup, {1300, 760});
    popup->header = PopupLayout::AddTitle(panel, "", 900);
    auto* shield = F::Rect("Icon", panel, F::Top, {0, -170}, {110, 110});
    F::Image(shield, "icon/info")->raycastTarget = false;  // its own blue disc and white letter
    popup->description = PopupLayout::AddText(panel, {0, 20}, {1160, 280}, "", 42);

    // The age question, kept for the settings that may one day ask it.
    auto* age = F::Rect("Age", panel, F::Center, {0, -90}, {900, 120});
    popup->ageGroup = &age->gameObject();
    auto* ageLabel = F::Rect("Text", age, F::Top, {0, -10}, {900, 50});
    popup->ageText = F::Label(ageLabel, "21", 40, F::Ink);
    auto* track = F::Rect("Slider", age, F::Bottom, {0, 20}, {800, 40});
    F::Image(track, "ui/bar_back");
    auto* slider = track->gameObject().AddComponent<Widgets::PunchSlider>();
    slider->SetMinValue(1);
    slider->SetMaxValue(99);
    slider->wholeNumbers = true;
    // The range is set first so that 21 lies within it, and the handler is subscribed afterwards.
    slider->SetValueWithoutNotify(PopupPrivacy::DefaultAge);
    slider->onValueChanged.Subscribe([self](float v) {
        if (self) self->OnSliderChange(v);
    });
    popup->ageSlider = slider;
    age->gameObject().SetActive(false);

    auto* button = PopupLayout::AddButton(panel, "Confirm", {0, -250}, {560, 130}, "ui/button_green", "", "icon/check",
                                          [self] {
                                              if (self) self->OnConfirm();
                                          });
    popup->confirmButton = button;
    // The button is built with an empty caption; its label is kept here for OnShowing to fill with
    // the opener's text.
    popup->confirm = PopupLayout::CaptionOf(button);
    return &popup->gameObject();
}

void PopupPrivacy::RegisterTemplate() { engine::Templates::Register(TemplateKey, &PopupPrivacy::Build); }

} // namespace Quorrel::Frolix::UI::Popup
