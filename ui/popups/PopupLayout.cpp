/*
 * Assembles the common parts of a popup: each Add function makes a rectangle through UIFactory,
 * puts graphics on it and returns the piece its caller keeps. AddBackdrop and AddPanel also append
 * an entry to the popup's transitions, so the backdrop must be added before the panel for the two
 * to land at 0 and 1. Titles, texts and buttons are made under the rectangle passed in, so those
 * placed on the panel scale along with it.
 */
#include "ui/popups/PopupLayout.h"

#include "engine/base/Localization.h"
#include "engine/ui/Effects.h"

namespace Quorrel::Frolix::UI::Popup {

using engine::Vec2;
using F = UIFactory;
using Type = Popup::TransitionInfo::Type;

namespace {

Popup::TransitionInfo Info(Type type, Vec2 from, Vec2 to, float duration, float delay, engine::Ease ease) {
    Popup::TransitionInfo info;
    info.animationType = type;
    info.animationFrom = from;
    info.animationTo = to;
    info.animationDuration = duration;
    info.animationDelay = delay;
    info.animationEase = ease;
    return info;
}

} // namespace

engine::ui::Button* PopupLayout::AddBackdrop(Popup& popup) {
    auto* backdrop = F::Stretch("Backdrop", popup.RT());
    F::Image(backdrop, "", Backdrop);
    auto* button = backdrop->gameObject().AddComponent<engine::ui::Button>();
    // With no state transition, switching this button off, as PopupMessage does for a question,
    // leaves the look of the dark layer alone.
    button->transition = engine::ui::Selectable::Transition::None;
    // The first record is for showing, the second for hiding. On hiding the fade waits 0.05 and
    // ends at 0.25, just after the panel's 0.2 shrink.
    popup.transitions.emplace_back(&backdrop->gameObject(), Info(Type::Fade, {}, {}, 0.2f, 0, engine::Ease::OutQuad),
                                   Info(Type::Fade, {}, {}, 0.2f, 0.05f, engine::Ease::InQuad));
    return button;
}

engine::ui::RectTransform* PopupLayout::AddPanel(Popup& popup, Vec2 size, Vec2 at) {
    auto* panel = F::Rect("Panel", popup.RT(), F::Center, at, size);
    // Slightly larger than the paper and shifted by 16: a 1100 by 620 panel gets a 1120 by 634
    // shadow. It is made before the paper so that the paper covers it.
    auto* shadow = F::Rect("Shadow", panel, F::Center, {0, -16}, {size.x + 20, size.y + 14});
    F::Image(shadow, "ui/shadow")->raycastTarget = false;
    F::Image(F::Stretch("Paper", panel), "ui/panel");
    popup.transitions.emplace_back(&panel->gameObject(),
                                   Info(Type::Scale, {0.6f, 0.6f}, {1, 1}, 0.3f, 0, engine::Ease::OutBack),
                                   Info(Type::Scale, {1, 1}, {0.6f, 0.6f}, 0.2f, 0, engine::Ease::InQuad));
    return panel;
}

engine::ui::Text* PopupLayout::AddTitle(engine::ui::RectTransform* panel, engine::LocalText text, float width) {
    auto* ribbon = F::Rect("Title", panel, F::Top, {0, 10}, {width, 120});
    F::Image(ribbon, "ui/button_blue");
    auto* label = F::Rect("Text", ribbon, F::Center, {0, 4}, {width - 60, 100});
    auto* t = F::Label(label, text, 58, engine::Color::White(), engine::HAlign::Center, engine::VAlign::Middle, true);
    label->gameObject().AddComponent<engine::ui::Shadow>()->effectDistance = {0, -4};
    return t;
}

engine::ui::Text* PopupLayout::AddText(engine::ui::RectTransform* panel, Vec2 at, Vec2 size, engine::LocalText text,
                                       float fontSize) {
    auto* rect = F::Rect("Text", panel, F::Center, at, size);
    return F::Label(rect, text, fontSize, F::Ink, engine::HAlign::Center, engine::VAlign::Middle);
}

Widgets::PunchButton* PopupLayout::AddButton(engine::ui::RectTransform* parent, const std::string& name, Vec2 at,
                                             Vec2 size, const std::string& sprite, engine::LocalText caption,
                                             const std::string& icon, std::function<void()> onClick) {
    auto* rect = F::Rect(name, parent, F::Center, at, size);
    auto* image = F::Image(rect, sprite);
    auto* button = rect->gameObject().AddComponent<Widgets::PunchButton>();
    button->targetGraphic = image;
    // An empty handler is not subscribed, since calling an empty std::function throws.
    if (onClick) button->onClick.Subscribe(std::move(onClick));
    // The caption gives up room to the icon and shifts by half of it. At 380 by 120 with an icon,
    // textLeft is 66, so the caption is 274 wide and centred 33 to the right; without one it is
    // 340 wide and centred.
    float textLeft = 0;
    if (!icon.empty()) {
        const float side = size.y * 0.62f;
        auto* mark = F::Rect("Icon", rect, {0, 0.5f}, {size.y * 0.5f + 6, 2}, {side, side});
        F::Image(mark, icon)->raycastTarget = false;
        textLeft = size.y * 0.55f;
    }
    auto* label = F::Rect("Caption", rect, F::Center, {textLeft / 2, 3}, {size.x - textLeft - 40, size.y - 16});
    F::Label(label, caption, size.y * 0.36f, engine::Color::White(), engine::HAlign::Center, engine::VAlign::Middle,
             true);
    label->gameObject().AddComponent<engine::ui::Shadow>()->effectDistance = {0, -3};
    return button;
}

// Finds the label by the child name "Caption" that AddButton gives it, so the two must change
// together. The result is null for a null button, a missing child or a child without a Text.
engine::ui::Text* PopupLayout::CaptionOf(engine::ui::Button* button) {
    if (!button) return nullptr;
    auto* caption = button->transform().Find("Caption");
    return caption ? caption->gameObject().GetComponent<engine::ui::Text>() : nullptr;
}

engine::LocalText PopupLayout::Text(const char* table, const char* key) { return {table, key}; }

} // namespace Quorrel::Frolix::UI::Popup
