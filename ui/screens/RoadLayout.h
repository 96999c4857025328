#pragma once
// Layout helpers shared by the builders of the menu road (seats, level choice, results, podium
// and the tournament popups): transition records, buttons with a label and an icon, titles.
#include <functional>
#include <string>

#include "engine/base/Localization.h"
#include "engine/core/Object.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "ui/Screen.h"
#include "ui/UIFactory.h"
#include "ui/popup/Popup.h"
#include "ui/widgets/PunchButton.h"

namespace Quorrel::Frolix::UI::Screens::Road {

using F = UI::UIFactory;

inline Screen::TransitionInfo Fade(float duration, float delay = 0, engine::Ease ease = engine::Ease::OutQuad) {
    Screen::TransitionInfo info;
    info.animationType = Screen::TransitionInfo::Type::Fade;
    info.animationDuration = duration;
    info.animationDelay = delay;
    info.animationEase = ease;
    return info;
}

inline Screen::TransitionInfo Swipe(Screen::TransitionInfo::Move direction, float duration, float delay = 0,
                                    engine::Ease ease = engine::Ease::OutQuad) {
    Screen::TransitionInfo info;
    info.animationType = Screen::TransitionInfo::Type::Swipe;
    info.animationMove = direction;
    info.animationDuration = duration;
    info.animationDelay = delay;
    info.animationEase = ease;
    return info;
}

inline Screen::TransitionInfo MoveFrom(engine::Vec2 from, engine::Vec2 to, float duration, float delay = 0,
                                       engine::Ease ease = engine::Ease::OutBack) {
    Screen::TransitionInfo info;
    info.animationType = Screen::TransitionInfo::Type::Move;
    info.animationMoveFrom = from;
    info.animationMoveTo = to;
    info.animationDuration = duration;
    info.animationDelay = delay;
    info.animationEase = ease;
    return info;
}

// A button that comes up from below its place and sinks back: the road's action buttons.
inline Screen::Transition RisingButton(engine::ui::RectTransform* rect, float delay = 0.1f) {
    const engine::Vec2 at = rect->anchoredPosition();
    return Screen::Transition(&rect->gameObject(), MoveFrom(at - engine::Vec2{0, 260}, at, 0.35f, delay),
                              MoveFrom(at, at - engine::Vec2{0, 260}, 0.25f, 0, engine::Ease::InQuad));
}

inline Popup::Popup::TransitionInfo PopupInfo(Popup::Popup::TransitionInfo::Type type, engine::Vec2 from,
                                              engine::Vec2 to, float duration, engine::Ease ease) {
    Popup::Popup::TransitionInfo info;
    info.animationType = type;
    info.animationFrom = from;
    info.animationTo = to;
    info.animationDuration = duration;
    info.animationEase = ease;
    return info;
}

inline engine::LocalText Text(const char* table, const char* key) { return {table, key}; }

// A labelled push button; `icon` (a sprite) sits left of the label when given.
inline Widgets::PunchButton* LabelButton(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                                         engine::Vec2 position, engine::Vec2 size, const char* sprite,
                                         engine::LocalText label, const char* icon = nullptr, float fontSize = 56) {
    auto* rect = F::Rect(name, parent, anchor, position, size);
    F::Image(rect, sprite);
    auto* button = rect->gameObject().AddComponent<Widgets::PunchButton>();
    button->transition = engine::ui::Selectable::Transition::None;
    const float iconSize = size.y * 0.62f;
    float textLeft = 24;
    if (icon) {
        auto* mark = F::Rect("Icon", rect, {0, 0.5f}, {30 + iconSize / 2, 4}, {iconSize, iconSize});
        F::Image(mark, icon)->raycastTarget = false;
        textLeft = 30 + iconSize;
    }
    auto* text = F::Stretch("Label", rect);
    text->SetOffsetMin({textLeft, 8});
    text->SetOffsetMax({-24, -4});
    F::Label(text, label, fontSize, engine::Color::White(), engine::HAlign::Center, engine::VAlign::Middle, true);
    text->gameObject().AddComponent<engine::ui::Shadow>()->effectDistance = {0, -3};
    return button;
}

// A round button holding one icon (Back, Info).
inline Widgets::PunchButton* RoundButton(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                                         engine::Vec2 position, float size, const char* icon,
                                         const char* sprite = "ui/button_round") {
    auto* rect = F::Rect(name, parent, anchor, position, {size, size});
    F::Image(rect, sprite);
    auto* button = rect->gameObject().AddComponent<Widgets::PunchButton>();
    button->transition = engine::ui::Selectable::Transition::None;
    auto* mark = F::Rect("Icon", rect, F::Center, {0, 0}, {size * 0.6f, size * 0.6f});
    F::Image(mark, icon)->raycastTarget = false;
    return button;
}

// Subscribes a component's action to a button, through a handle so that a late click on a
// destroyed screen does nothing.
template <class T, class Fn> void Bind(engine::ui::Button* button, T* owner, Fn fn) {
    engine::Ref<T> self(owner);
    button->onClick.Subscribe([self, fn] {
        if (self) fn(*self.Get());
    });
}

// A screen title: large, bold, white with a soft drop shadow.
inline engine::ui::Text* Title(engine::Transform* parent, engine::LocalText text, engine::Vec2 position = {0, -40},
                               engine::Vec2 size = {1500, 120}, float fontSize = 84) {
    auto* rect = F::Rect("Title", parent, F::Top, position, size, {0.5f, 1});
    auto* label = F::Label(rect, text, fontSize, engine::Color::White(), engine::HAlign::Center,
                           engine::VAlign::Middle, true);
    rect->gameObject().AddComponent<engine::ui::Shadow>()->effectDistance = {0, -6};
    return label;
}

// A list whose rows run left to right, centred in `parent` at `position`, masked to its rectangle
// (which takes the touches that scroll it).
inline engine::ui::RecycledList* HorizontalList(engine::Transform* parent, engine::Vec2 position, engine::Vec2 size) {
    auto* view = F::Rect("List", parent, F::Center, position, size);
    view->gameObject().AddComponent<engine::ui::RectMask2D>();
    view->gameObject().AddComponent<engine::ui::InvisibleGraphic>();
    auto* content = F::Rect("Content", view, {0, 0.5f}, {0, 0}, {0, 0}, {0, 0.5f});
    content->SetAnchors({0, 0}, {0, 1});
    content->SetSizeDelta({0, 0});
    auto* scroll = view->gameObject().AddComponent<engine::ui::ScrollRect>();
    scroll->content = content;
    scroll->viewport = view;
    scroll->vertical = false;
    auto* rows = view->gameObject().AddComponent<engine::ui::RecycledList>();
    rows->scrollRect = scroll;
    rows->direction = engine::ui::RecycledList::Direction::Horizontal;
    rows->lookAheadAfter = 200;
    return rows;
}

} // namespace Quorrel::Frolix::UI::Screens::Road
