#pragma once
// A text label: a string in DejaVu Sans (engine/render's fonts) with size, colour, alignment,
// wrapping and the rich-text subset (<size=N%>, <color=#RRGGBB>, <b>, <sprite name=..>,
// <link=id>..</link>, <br>). It answers the layout system with its preferred size and finds
// the link under a screen point.
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Localization.h"
#include "engine/render/Text.h"
#include "engine/ui/EventCamera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

class Text : public Graphic, public ILayoutElement {
public:
    std::shared_ptr<Font> font;  // null: the default font
    float fontSize = 36;
    HAlign alignment = HAlign::Left;
    VAlign verticalAlignment = VAlign::Top;
    bool richText = true;
    bool wrapping = true;
    float lineSpacing = 1;
    bool bold = false;

    // What the label shows now; a localised text is read again after the language changed.
    const std::string& text() const {
        if (_source && _revision != Localization::Revision()) Reread();
        return _text;
    }
    // A plain text, or a localised one that follows the language from now on.
    void SetText(LocalText t);
    // The localised text the label follows, or null for a plain one.
    const LocalText* source() const { return _source ? &*_source : nullptr; }

    TextStyle Style() const;
    // The height the text needs when wrapped at `width`.
    float GetPreferredHeight(float width) const;
    // One line, unwrapped.
    float GetPreferredWidth() const;
    // The id of the link under a screen point (with the canvas's camera), or empty.
    std::string LinkAt(Vec2 screen) const;
    // The same with an explicit camera (null for an overlay canvas).
    std::string LinkAt(Vec2 screen, CameraRef camera) const;

    void Draw(const UIDrawContext& ctx) override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override { return GetPreferredWidth(); }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    // At the label's current width (unwrapped when wrapping is off).
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

private:
    // Measuring runs the font; layout asks every frame, so the last answers are kept.
    struct Measure {
        std::string text;
        const Font* font = nullptr;
        float size = 0, width = 0, lineSpacing = 0;
        bool wrap = false, rich = false, bold = false;
        float value = 0;
        bool valid = false;
    };
    bool Matches(const Measure& m, float width) const;
    void Remember(Measure& m, float width, float value) const;
    void Reread() const;
    mutable std::string _text;
    std::optional<LocalText> _source;
    mutable unsigned _revision = 0;
    mutable Measure _height, _width;
};

} // namespace engine::ui
