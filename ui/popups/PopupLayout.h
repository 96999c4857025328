#pragma once
// The shared frame of the small popups: a dark backdrop that fades and a paper panel that
// scales in, a title, text and punch buttons. The backdrop is transition 0 and the panel 1.
#include <any>
#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UIFactory.h"
#include "ui/popup/Popup.h"
#include "ui/widgets/PunchButton.h"

namespace Quorrel::Frolix::UI::Popup {

struct PopupLayout {
    static constexpr engine::Color Backdrop{0.02f, 0.04f, 0.10f, 0.72f};

    // The popup's full-screen rectangle with its component, made inactive until shown.
    template <class T> static T* Root(engine::Transform* parent, const std::string& id, const char* name) {
        auto* rt = UIFactory::Stretch(name, parent);
        auto* popup = rt->gameObject().template AddComponent<T>();
        popup->id = id;
        return popup;
    }

    // The backdrop (a button: a tap outside the panel) and its fade, as transition 0.
    static engine::ui::Button* AddBackdrop(Popup& popup);
    // The panel and its scale-in, as transition 1.
    static engine::ui::RectTransform* AddPanel(Popup& popup, engine::Vec2 size, engine::Vec2 at = {0, 0});
    // A ribbon title along the panel's top edge.
    static engine::ui::Text* AddTitle(engine::ui::RectTransform* panel, engine::LocalText text, float width);
    // A wrapped body text.
    static engine::ui::Text* AddText(engine::ui::RectTransform* panel, engine::Vec2 at, engine::Vec2 size,
                                     engine::LocalText text, float fontSize = 46);

    // A punch button with a sprite, a caption and an optional icon left of it.
    static Widgets::PunchButton* AddButton(engine::ui::RectTransform* parent, const std::string& name, engine::Vec2 at,
                                           engine::Vec2 size, const std::string& sprite, engine::LocalText caption,
                                           const std::string& icon, std::function<void()> onClick);
    // The caption label of a button made by AddButton.
    static engine::ui::Text* CaptionOf(engine::ui::Button* button);

    // The i-th input value when it holds a T, else null.
    template <class T> static const T* Arg(const Values& in, std::size_t i) {
        return i < in.size() ? std::any_cast<T>(&in[i]) : nullptr;
    }

    // An entry of a string table.
    static engine::LocalText Text(const char* table, const char* key);
};

} // namespace Quorrel::Frolix::UI::Popup
