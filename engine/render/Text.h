#pragma once
// Text layout and the rich-text subset: <size=N%> (or <size=N> in units), <color=#RRGGBB>,
// <b>, <sprite name=...>, <link=id>...</link> and <br>. Unknown tags stay as text.
// Layouts are in units of the space they are drawn in, relative to the box's top-left
// corner as seen on screen, y down.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    std::shared_ptr<Font> font;  // null = Font::Default()
    float size = 36;             // em size in units of the space drawn into
    Color color = Color::White();
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wrap = true;            // wrap at the box width (when it is above 0)
    bool rich = true;            // read tags; off draws them as they stand
    bool bold = false;
    float lineSpacing = 1;       // factor on the font's line height
};

// One stretch of text with one look, as the parser reads it.
struct RichRun {
    std::string text;            // empty for a sprite
    float sizeFactor = 1;        // relative to TextStyle::size
    float absoluteSize = 0;      // above 0: a <size=N> in units, overriding the factor
    std::optional<Color> color;  // none: the style's colour
    bool bold = false;
    std::string sprite;          // inline sprite name
    std::string link;            // link id, empty outside links
    bool operator==(const RichRun&) const = default;
};

std::vector<RichRun> ParseRichText(std::string_view text);
// The text with its recognised tags removed (sprites dropped).
std::string StripRichText(std::string_view text);

class TextLayout {
public:
    struct Piece {
        Rect box;                      // relative to the box's top-left, y down
        std::shared_ptr<Image> image;  // the run drawn white; null for sprites and spaces
        Sprite sprite;
        Color color;
        std::string text;
        std::string link;
        int line = 0;
    };
    struct Link {
        std::string id;
        Rect box;  // one per line the link covers, same space as the pieces
    };

    std::vector<Piece> pieces;
    std::vector<Link> links;
    Vec2 size;       // the text's own extent (widest line, all lines)
    int lines = 0;
    bool fontMissing = false;
    float scale = 1;   // below 1: shrunk to fit its box
    bool cut = false;  // a word did not fit even at the smallest size and ends in an ellipsis

    // The link under a point of the layout's space, or empty.
    std::string LinkAt(Vec2 p) const;
};

// Lays text out in a box (width 0 = no wrap and no horizontal room; height 0 = top).
// Lines break only between words. Text too big for its box (a word wider than it, an unwrapped
// line wider than it, or lines taller than it) shrinks until it fits, down to half its size;
// at that size a word still too wide is cut with an ellipsis, and a warning is logged.
// `pixelsPerUnit` is the scale it will be drawn at, so glyphs are drawn crisp.
TextLayout LayoutText(std::string_view text, const TextStyle& style, Vec2 box, float pixelsPerUnit = 1);
// The size text takes, wrapped at `maxWidth` when above 0.
Vec2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth = 0);
// The height text needs at a width (what a layout element asks for).
float PreferredHeight(std::string_view text, const TextStyle& style, float width);

} // namespace engine
