/*
 * Holds a label's string and style, and answers for its preferred sizes, the link under a point
 * and its drawing. These calls go through text() first, which rereads a localised string after a
 * language change, and may then use _text directly. Sizes are kept in two Measure records, one for
 * height and one for width, which are compared with the current inputs rather than cleared by
 * setters.
 */
#include "engine/ui/Text.h"

#include "engine/render/Canvas2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

void Text::SetText(LocalText t) {
    if (t.IsLocalized()) {
        _source = std::move(t);
        Reread();
    } else {
        // Without a source text() never rereads, so the literal survives a language change.
        _source.reset();
        _text = t.TakeLiteral();
    }
}

void Text::Reread() const {
    _revision = Localization::Revision();
    _text = _source->Resolve();
}

TextStyle Text::Style() const {
    TextStyle st;
    st.font = font;
    st.size = fontSize;
    st.color = color;
    st.align = alignment;
    st.valign = verticalAlignment;
    st.wrap = wrapping;
    st.rich = richText;
    st.bold = bold;
    st.lineSpacing = lineSpacing;
    return st;
}

// The style fields are public and change without a call, so the inputs are compared here. Colour
// and alignment are left out: changing them keeps the cached size.
bool Text::Matches(const Measure& m, float width) const {
    return m.valid && m.width == width && m.size == fontSize && m.font == font.get() && m.wrap == wrapping &&
           m.rich == richText && m.bold == bold && m.lineSpacing == lineSpacing && m.text == text();
}

void Text::Remember(Measure& m, float width, float value) const {
    m = {_text, font.get(), fontSize, width, lineSpacing, wrapping, richText, bold, value, true};
}

float Text::GetPreferredHeight(float width) const {
    if (text().empty()) return 0;
    // Unwrapped, the width does not matter, so 0 stands for all widths and one cached value serves
    // them.
    if (!wrapping) width = 0;
    if (!Matches(_height, width)) Remember(_height, width, PreferredHeight(_text, Style(), width));
    return _height.value;
}

float Text::GetPreferredWidth() const {
    if (text().empty()) return 0;
    if (!Matches(_width, 0)) Remember(_width, 0, MeasureText(_text, Style(), 0).x);
    return _width.value;
}

float Text::preferredHeight() const { return GetPreferredHeight(rectTransform().rect().width); }

std::string Text::LinkAt(Vec2 screen) const {
    const Canvas* cv = canvas();
    return LinkAt(screen, cv ? cv->eventCamera() : nullptr);
}

std::string Text::LinkAt(Vec2 screen, CameraRef camera) const {
    Vec2 local;
    if (text().empty() || !RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screen, camera, local))
        return {};
    const Rect r = rectTransform().rect();
    if (!r.Contains(local)) return {};
    const Canvas* cv = canvas();
    const float ppu = cv ? cv->scaleFactor() : 1;
    TextLayout layout = LayoutText(_text, Style(), {r.width, r.height}, ppu);
    // Turns y-up local coordinates into offsets from the top-left corner, y down: with r.x = -50
    // and yMax = 20, local (-30, 5) becomes (20, 15).
    return layout.LinkAt({local.x - r.x, r.yMax() - local.y});
}

void Text::Draw(const UIDrawContext& ctx) {
    if (text().empty() || !ctx.canvas) return;
    TextStyle st = Style();
    st.color = DrawColor(ctx);
    if (st.color.a <= 0) return;
    ctx.canvas->DrawText(_text, rectTransform().rect(), st);
}

} // namespace engine::ui
