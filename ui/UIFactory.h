#pragma once
// Small helpers that the screen and popup builders lay their parts out with: rectangles by
// anchors, images by sprite name, labels. Units are reference pixels of the 1920 x 1080 canvas,
// y up.
#include <string>

#include "engine/base/Types.h"
#include "engine/core/GameObject.h"
#include "engine/render/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Quorrel::Frolix::UI {

struct UIFactory {
    // Common anchor presets.
    static constexpr engine::Vec2 Center{0.5f, 0.5f};
    static constexpr engine::Vec2 Bottom{0.5f, 0.f};
    static constexpr engine::Vec2 Top{0.5f, 1.f};

    // A rectangle anchored at one point of its parent, placed by `position` and sized by `size`.
    static engine::ui::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                                           engine::Vec2 position, engine::Vec2 size, engine::Vec2 pivot = Center);
    // A rectangle that fills its parent, inset by `inset` on every side.
    static engine::ui::RectTransform* Stretch(const std::string& name, engine::Transform* parent, float inset = 0);

    // An image on the rectangle: a sprite nine-sliced when it has a border, or a plain colour
    // when the name is empty.
    static engine::ui::Image* Image(engine::ui::RectTransform* rect, const std::string& sprite,
                                    engine::Color color = engine::Color::White());
    // A label on the rectangle.
    // A localised text follows the language.
    static engine::ui::Text* Label(engine::ui::RectTransform* rect, engine::LocalText text, float size, engine::Color color,
                                   engine::HAlign align = engine::HAlign::Center,
                                   engine::VAlign valign = engine::VAlign::Middle, bool bold = false);

    // Colours of the palette the screens share.
    static constexpr engine::Color Ink{0.169f, 0.176f, 0.259f, 1};       // #2B2D42
    static constexpr engine::Color InkSoft{0.169f, 0.176f, 0.259f, 0.75f};
    static constexpr engine::Color Night{0.090f, 0.133f, 0.247f, 1};     // deep backdrop
    static constexpr engine::Color Gold{1.f, 0.784f, 0.239f, 1};         // #FFC83D
};

} // namespace Quorrel::Frolix::UI
