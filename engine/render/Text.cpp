/*
 * Turns text, optionally with markup tags, into placed pictures inside a box and draws them.
 * ParseRichText splits the text into runs of one look, LayoutPass breaks the runs into lines and
 * pieces at one scale, and LayoutText repeats that pass at smaller scales until the text fits or
 * its words must be cut. DrawText caches each finished layout under a key made of the text and
 * what shapes it. Layout works in pixels and divides by ppu on the way out, with y running down
 * from the top of the box.
 */
#include "engine/render/Text.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <iterator>
#include <set>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/TextCache.h"

namespace engine {

// ---------------------------------------------------------------- rich text

namespace {
// Each opening tag that changes the look pushes a full copy of this with one value altered, so
// popping restores the look before it. An absoluteSize of 0 means none is set and sizeFactor
// applies.
struct RichState {
    float sizeFactor = 1;
    float absoluteSize = 0;
    std::optional<Color> color;
    bool bold = false;
    std::string link;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    // Only a matching pair is removed; a lone quote stays part of the value.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
    return s;
}

bool ParseFloat(std::string_view s, float& out) {
    s = Trim(s);
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // The whole string has to be a number, so "12px" is refused and its tag stays visible as text.
    return ec == std::errc() && p == end;
}

// Applies one tag (without the brackets) to the state stacks; false when it is not ours.
bool ApplyTag(std::string_view tag, std::vector<RichState>& stack, std::vector<RichRun>& runs, std::string& pendingBreak) {
    // "a < b" is text: a tag starts right after its bracket.
    if (tag.empty() || tag.front() == ' ' || tag.front() == '\t') return false;
    tag = Trim(tag);
    // This is a copy. The stack changes only at the push at the end, after the value has parsed.
    RichState top = stack.back();
    auto lower = [](std::string_view s) {
        std::string r(s);
        for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return r;
    };
    if (tag[0] == '/') {
        const std::string name = lower(Trim(tag.substr(1)));
        // Other closing tags stay in the text. A surplus closing tag is swallowed without effect,
        // because the bottom state is never popped and stack.back() must remain valid.
        if (name != "size" && name != "color" && name != "b" && name != "link") return false;
        // Closing the innermost state of that kind: rebuild by popping until the kind changes.
        if (stack.size() > 1) stack.pop_back();
        return true;
    }
    const std::size_t eq = tag.find('=');
    const std::size_t sp = tag.find(' ');
    // npos is the largest value, so min also works when either character is absent. "color=red"
    // gives the name "color", and "sprite name=coin" gives "sprite".
    const std::size_t nameEnd = std::min(eq, sp);
    const std::string name = lower(tag.substr(0, nameEnd));
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : Unquote(tag.substr(eq + 1));
    if (name == "b" && eq == std::string_view::npos) {
        top.bold = true;
    } else if (name == "br" && eq == std::string_view::npos) {
        // A break pushes no state, so it needs no closing tag.
        pendingBreak += '\n';
        return true;
    } else if (name == "size" && !value.empty()) {
        float v = 0;
        if (value.back() == '%') {
            if (!ParseFloat(value.substr(0, value.size() - 1), v) || v < 0) return false;
            // Percentages compound: 50% inside 50% gives a quarter of the style's size, and 50%
            // inside an absolute size of 20 gives 10.
            if (top.absoluteSize > 0) top.absoluteSize *= v / 100.f;
            else top.sizeFactor *= v / 100.f;
        } else {
            if (!ParseFloat(value, v) || v < 0) return false;
            // An absolute size above zero takes precedence over any factor gathered so far.
            top.absoluteSize = v;
        }
    } else if (name == "color" && !value.empty()) {
        Color c;
        if (!ParseColor(value, c)) return false;
        top.color = c;
    } else if (name == "link" && !value.empty()) {
        top.link = std::string(value);
    } else if (name == "sprite") {
        // <sprite name=coin>, <sprite name="coin"> or <sprite=coin>
        std::string_view spriteName;
        // An equals sign before any space marks the short form, where the value itself is the
        // name.
        if (eq != std::string_view::npos && eq == nameEnd) {
            spriteName = value;
        } else {
            const std::size_t n = tag.find("name=");
            if (n == std::string_view::npos) return false;
            std::string_view rest = tag.substr(n + 5);
            const std::size_t stop = rest.front() == '"' || rest.front() == '\'' ? rest.find(rest.front(), 1) : rest.find(' ');
            // The closing quote is kept so that Unquote sees a pair: from "coin" followed by more
            // attributes, it gets the six characters of the quoted word.
            spriteName = Unquote(rest.substr(0, stop == std::string_view::npos ? rest.size() : stop + (rest.front() == '"' || rest.front() == '\'' ? 1 : 0)));
        }
        if (spriteName.empty()) return false;
        // A sprite becomes a run of its own that carries the current look. Like a break it pushes
        // no state, so it has no closing tag.
        RichRun r;
        r.sprite = std::string(spriteName);
        r.sizeFactor = top.sizeFactor;
        r.absoluteSize = top.absoluteSize;
        r.color = top.color;
        r.bold = top.bold;
        r.link = top.link;
        runs.push_back(std::move(r));
        return true;
    } else {
        return false;
    }
    stack.push_back(top);
    return true;
}
} // namespace

std::vector<RichRun> ParseRichText(std::string_view text) {
    std::vector<RichRun> runs;
    std::vector<RichState> stack{RichState{}};
    std::string pending;
    // Text goes out under the state on top of the stack, so this must run before the stack
    // changes. It joins the previous run when the looks are equal: "a<b></b>c" ends as the single
    // run "ac".
    auto flush = [&]() {
        if (pending.empty()) return;
        const RichState& s = stack.back();
        if (!runs.empty() && runs.back().sprite.empty()) {
            RichRun& last = runs.back();
            if (last.sizeFactor == s.sizeFactor && last.absoluteSize == s.absoluteSize && last.color == s.color &&
                last.bold == s.bold && last.link == s.link) {
                last.text += pending;
                pending.clear();
                return;
            }
        }
        runs.push_back(RichRun{pending, s.sizeFactor, s.absoluteSize, s.color, s.bold, {}, s.link});
        pending.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            const std::size_t nextOpen = text.find('<', i + 1);
            // Another opening bracket before the closing one makes this one plain text: in "<<b>x"
            // the first bracket is shown and the second starts the tag.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
                std::string breaks;
                // The tag is tried on copies, so a refused one leaves no trace and its characters
                // are added as text below.
                std::vector<RichState> trial = stack;
                std::vector<RichRun> spriteRun;
                if (ApplyTag(text.substr(i + 1, close - i - 1), trial, spriteRun, breaks)) {
                    // The break follows the text before the tag and shares its look. The flush has
                    // to come before the new stack is taken over, or that text would get the look
                    // of the tag after it.
                    pending += breaks;
                    flush();
                    stack = std::move(trial);
                    for (auto& r : spriteRun) runs.push_back(std::move(r));
                    i = close + 1;
                    continue;
                }
            }
        }
        pending += text[i];
        ++i;
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    // Sprite runs have empty text and add nothing, while break tags come out as newlines.
    for (const RichRun& r : ParseRichText(text)) out += r.text;
    return out;
}

// ---------------------------------------------------------------- layout

namespace {
// One entry per run, at the same index, with the size already in whole pixels.
struct RunLook {
    int px = 1;
    bool bold = false;
    Color color;
    std::string link;
};

// A word, a stretch of blanks or a sprite; x and w are pixels from the start of the line.
struct Item {
    std::string text;
    int run = 0;
    float x = 0, w = 0;
    bool space = false;
    Sprite sprite;
    float spriteH = 0;
};

Item MakeItem(std::string text, int run, float w, bool space) {
    Item it;
    it.text = std::move(text);
    it.run = run;
    it.w = w;
    it.space = space;
    return it;
}

struct Line {
    std::vector<Item> items;
    float width = 0;  // without trailing spaces
    float height = 0, ascent = 0;
};

// Byte length of the UTF-8 sequence that starts with `c`.
std::size_t Utf8Len(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    // A stray continuation byte counts as one, so a caller stepping through broken text still
    // advances.
    return 1;
}
} // namespace

// The point is in the layout's own coordinates, from the top left of its box with y downwards. The
// first box that contains it wins, and the result is empty when none does.
std::string TextLayout::LinkAt(Vec2 p) const {
    for (const Link& l : links)
        if (l.box.Contains(p)) return l.id;
    return {};
}

namespace {
// What one pass found that does not fit its box.
struct Fit {
    bool wordTooWide = false;  // a word (or an unwrapped line) is wider than the box
    bool tooTall = false;      // the lines are taller than the box
    bool cut = false;          // a word was cut with an ellipsis
};

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// The longest head of `word` that fits `room` pixels with an ellipsis after it.
std::string CutWithEllipsis(Font& font, const std::string& word, int px, bool bold, float room) {
    std::size_t end = 0, fit = 0;
    while (end < word.size()) {
        // Steps by whole characters so the cut does not split one; min guards against a sequence
        // that breaks off at the end of the word.
        end = std::min(word.size(), end + Utf8Len(static_cast<unsigned char>(word[end])));
        std::string trial = word.substr(0, end);
        trial += kEllipsis;
        if (font.Measure(trial, px, bold).x > room) break;
        fit = end;
    }
    // If not even one character fits, the result is the ellipsis alone, which may still be wider
    // than the room.
    std::string out = word.substr(0, fit);
    out += kEllipsis;
    return out;
}

// One layout at `scale` times the style's sizes. With `cut`, words wider than the box are cut.
TextLayout LayoutPass(const std::vector<RichRun>& runs, const std::shared_ptr<Font>& font, const TextStyle& style,
                      Vec2 box, float ppu, float scale, bool cut, Fit& fit) {
    TextLayout out;
    std::vector<RunLook> looks;
    for (const RichRun& r : runs) {
        // A style size of 2 with a factor of 0.5 at scale 0.5 is 0.5 units, which at 100 pixels
        // per unit makes 50 pixels. The result is kept at 1 pixel or more.
        const float units = (r.absoluteSize > 0 ? r.absoluteSize : style.size * r.sizeFactor) * scale;
        looks.push_back({std::max(1, static_cast<int>(std::lround(units * ppu))), r.bold || style.bold,
                         r.color ? r.color->WithAlpha(r.color->a * style.color.a) : style.color, r.link});
    }
    const int basePx = std::max(1, static_cast<int>(std::lround(style.size * scale * ppu)));
    if (!font->IsValid()) out.fontMissing = true;

    // Words wrap at the box width; an unwrapped line still has to fit it.
    const float roomW = box.x > 0 ? box.x * ppu : 0;
    // Zero means no limit in both values. roomW tells whether a word fits, maxW tells where lines
    // wrap, so unwrapped text in a box has the first without the second.
    const float maxW = style.wrap ? roomW : 0;
    // Starting with one line keeps lines.back() valid and gives empty text the height of one line.
    std::vector<Line> lines(1);
    float x = 0;
    bool lineFull = false;  // an unwrapped line was cut: the rest of it is dropped
    auto newLine = [&]() {
        lines.emplace_back();
        x = 0;
        lineFull = false;
    };
    auto place = [&](Item item) {
        item.x = x;
        x += item.w;
        lines.back().items.push_back(std::move(item));
    };
    const float slack = 0.5f;  // rounding of glyph advances

    for (int ri = 0; ri < static_cast<int>(runs.size()); ++ri) {
        const RichRun& run = runs[ri];
        const RunLook& look = looks[ri];
        if (!run.sprite.empty()) {
            // After a cut, everything up to the next newline is dropped.
            if (lineFull) continue;
            Item it;
            it.run = ri;
            it.sprite = SpriteAtlas::Get(run.sprite);
            // A sprite is as tall as the font's ascent and stands on the baseline. The width keeps
            // its proportions: 32 x 16 pixels at an ascent of 20 becomes 40 wide. A picture
            // without height is taken as square.
            it.spriteH = static_cast<float>(font->Ascent(look.px, look.bold));
            const Vec2i ps = it.sprite.PixelSize();
            it.w = ps.y > 0 ? it.spriteH * ps.x / ps.y : it.spriteH;
            // The x > 0 test stops an item wider than the box from leaving an empty line behind
            // it.
            if (maxW > 0 && x > 0 && x + it.w > maxW) newLine();
            place(std::move(it));
            continue;
        }
        std::string_view s = run.text;
        std::size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                newLine();
                ++i;
                continue;
            }
            // Tokens alternate between blanks and words, so that blanks can be dropped or left out
            // of the width on their own.
            const bool space = s[i] == ' ' || s[i] == '\t';
            std::size_t j = i;
            while (j < s.size() && s[j] != '\n' && ((s[j] == ' ' || s[j] == '\t') == space)) ++j;
            std::string token(s.substr(i, j - i));
            i = j;
            if (lineFull) continue;
            if (space) {
                // A tab is measured and drawn as a single space.
                for (char& c : token) c = ' ';
                // This also drops blanks after an explicit newline, while the first line keeps its
                // indent.
                if (maxW > 0 && x == 0 && lines.size() > 1) continue;  // no leading blanks on wrapped lines
                place(MakeItem(token, ri, font->Measure(token, look.px, look.bold).x, true));
                continue;
            }
            float w = font->Measure(token, look.px, look.bold).x;
            // The blanks before the word stay on the old line, where they do not count towards its
            // width.
            if (maxW > 0 && x > 0 && x + w > maxW) newLine();
            // Lines break only between words: a word wider than the box makes the text shrink,
            // and at the smallest size it is cut.
            if (roomW > 0 && x + w > roomW + slack) {
                fit.wordTooWide = true;
                if (cut) {
                    // The cut word gets the room left on this line, which is the full width after
                    // a wrap. Without any room left only the ellipsis remains.
                    token = CutWithEllipsis(*font, token, look.px, look.bold, std::max(0.f, roomW - x));
                    w = font->Measure(token, look.px, look.bold).x;
                    fit.cut = true;
                    // When wrapping, later words can move to the next line; an unwrapped line has
                    // no place for them.
                    if (maxW <= 0) lineFull = true;
                }
            }
            place(MakeItem(std::move(token), ri, w, false));
        }
    }
    // Line metrics and the text's extent.
    float totalH = 0, widest = 0;
    for (Line& line : lines) {
        // The tallest look on a line sets its height and ascent for all its items.
        float lh = 0, asc = 0;
        for (const Item& it : line.items) {
            const RunLook& look = looks[it.run];
            lh = std::max(lh, static_cast<float>(font->LineHeight(look.px, look.bold)));
            asc = std::max(asc, static_cast<float>(font->Ascent(look.px, look.bold)));
        }
        // Blank lines take the style's base size, so they still take up space.
        if (line.items.empty()) {
            lh = static_cast<float>(font->LineHeight(basePx, style.bold));
            asc = static_cast<float>(font->Ascent(basePx, style.bold));
        }
        // With a height of 20 and a spacing of 1.5, two lines add up to 60. The last line's extra
        // 10 is taken off after the loop, leaving 50.
        line.height = lh * style.lineSpacing;
        line.ascent = asc;
        float w = 0;
        // The width ends at the last item that is not blank, so trailing spaces do not shift
        // centred or right-aligned text.
        for (const Item& it : line.items)
            if (!it.space) w = it.x + it.w;
        line.width = w;
        widest = std::max(widest, w);
        totalH += line.height;
    }
    // The last line's spacing below does not count.
    if (!lines.empty() && style.lineSpacing != 1)
        totalH -= lines.back().height - lines.back().height / style.lineSpacing;

    // Without a box width, lines are aligned against the widest one.
    const float boxW = box.x > 0 ? box.x * ppu : widest;
    const float boxH = box.y > 0 ? box.y * ppu : totalH;
    if (box.y > 0 && totalH > boxH + slack) fit.tooTall = true;
    const float alignX = style.align == HAlign::Left ? 0.f : style.align == HAlign::Center ? 0.5f : 1.f;
    const float alignY = style.valign == VAlign::Top ? 0.f : style.valign == VAlign::Middle ? 0.5f : 1.f;
    // A text 40 high in a box of 100 starts at 30 when set to the middle. A text taller than its
    // box gets a negative start there and sticks out equally at both ends.
    float y = (boxH - totalH) * alignY;

    for (int li = 0; li < static_cast<int>(lines.size()); ++li) {
        const Line& line = lines[li];
        const float ox = (boxW - line.width) * alignX;
        // Pieces of different sizes share this baseline; each one's top is found by subtracting
        // its own ascent.
        const float baseline = y + line.ascent;
        // Merge neighbours of one look into one run, so a label is one picture.
        std::size_t k = 0;
        while (k < line.items.size()) {
            const Item& first = line.items[k];
            const RunLook& look = looks[first.run];
            if (first.sprite) {
                TextLayout::Piece p;
                p.box = {(ox + first.x) / ppu, (baseline - first.spriteH) / ppu, first.w / ppu, first.spriteH / ppu};
                p.sprite = first.sprite;
                // White keeps the sprite's own colours whatever the text colour is, but it fades
                // with the style's alpha.
                p.color = Color(1, 1, 1, style.color.a);
                p.link = look.link;
                p.line = li;
                out.pieces.push_back(std::move(p));
                ++k;
                continue;
            }
            std::string merged = first.text;
            std::size_t m = k + 1;
            while (m < line.items.size() && !line.items[m].sprite) {
                const RunLook& other = looks[line.items[m].run];
                // Blank items take part in the merge too, so several words of one look end up in
                // one picture.
                if (other.px != look.px || other.bold != look.bold || !(other.color == look.color) || other.link != look.link) break;
                merged += line.items[m].text;
                ++m;
            }
            // Trailing blanks draw nothing.
            const std::size_t lastInk = merged.find_last_not_of(' ');
            if (lastInk != std::string::npos) {
                merged.resize(lastInk + 1);
                TextLayout::Piece p;
                const float asc = static_cast<float>(font->Ascent(look.px, look.bold));
                p.image = font->Render(merged, look.px, look.bold);
                // Without a picture the measured size stands in, so the piece still has an extent
                // for link boxes.
                const float w = p.image ? static_cast<float>(p.image->Width()) : font->Measure(merged, look.px, look.bold).x;
                const float h = p.image ? static_cast<float>(p.image->Height()) : static_cast<float>(font->LineHeight(look.px, look.bold));
                p.box = {(ox + first.x) / ppu, (baseline - asc) / ppu, w / ppu, h / ppu};
                p.color = look.color;
                p.text = std::move(merged);
                p.link = look.link;
                p.line = li;
                out.pieces.push_back(std::move(p));
            }
            k = m;
        }
        y += line.height;
    }

    // Link boxes: one per link per line, spanning its pieces.
    std::vector<int> linkLines;
    for (const TextLayout::Piece& p : out.pieces) {
        if (p.link.empty()) continue;
        std::size_t k = 0;
        while (k < out.links.size() && !(out.links[k].id == p.link && linkLines[k] == p.line)) ++k;
        if (k == out.links.size()) {
            out.links.push_back({p.link, p.box});
            linkLines.push_back(p.line);
            continue;
        }
        Rect& r = out.links[k].box;
        const float x0 = std::min(r.x, p.box.x), y0 = std::min(r.y, p.box.y);
        const float x1 = std::max(r.xMax(), p.box.xMax()), y1 = std::max(r.yMax(), p.box.yMax());
        r = {x0, y0, x1 - x0, y1 - y0};
    }
    // This is the extent of the text itself, not of the box it was given.
    out.size = {widest / ppu, totalH / ppu};
    out.lines = static_cast<int>(lines.size());
    return out;
}


// The smallest size a text shrinks to before its words are cut, as a share of its own size.
constexpr float kFloorScale = 0.5f;

} // namespace

TextLayout LayoutText(std::string_view text, const TextStyle& style, Vec2 box, float ppu) {
    std::shared_ptr<Font> font = style.font ? style.font : Font::Default();
    // The pixel results are divided by ppu, so it must not be zero.
    if (ppu <= 0) ppu = 1;
    std::vector<RichRun> runs;
    if (style.rich) runs = ParseRichText(text);
    else {
        // With markup off, the text is one run and its tags are shown as written.
        RichRun plain;
        plain.text = std::string(text);
        runs.push_back(std::move(plain));
    }
    Fit fit;
    TextLayout full = LayoutPass(runs, font, style, box, ppu, 1, false, fit);
    // Text that fits is done after a single pass.
    if (!fit.wordTooWide && !fit.tooTall) return full;
    // Too big for its box: the largest size that fits, down to the floor.
    float lo = kFloorScale, hi = 1;
    Fit atFloor;
    // The floor is tried before searching, so the search starts with a layout known to fit.
    TextLayout best = LayoutPass(runs, font, style, box, ppu, lo, false, atFloor);
    if (atFloor.wordTooWide || atFloor.tooTall) {
        Fit cutFit;
        TextLayout cutLayout = LayoutPass(runs, font, style, box, ppu, lo, true, cutFit);
        cutLayout.scale = lo;
        // The flag tells whether a word was really shortened; text that is only too tall leaves it
        // false.
        cutLayout.cut = cutFit.cut;
        static std::set<std::string, std::less<>> warned;
        // Each text is reported once. At 512 remembered texts the set stops growing, and new ones
        // are no longer reported.
        if (warned.size() < 512 && warned.emplace(text).second)
            Log::Warningf("Text does not fit its box of {:.0f} x {:.0f} even at {:.0f}% of its size, so it is cut: \"{}\"",
                          box.x, box.y, kFloorScale * 100, text);
        return cutLayout;
    }
    // Throughout the search, best is the layout at lo and lo fits, while hi is the upper limit.
    // Six halvings narrow the range of 0.5 to 0.5 / 64, under 0.01. If 0.75 fits, 0.875 is tried
    // next, otherwise 0.625.
    for (int step = 0; step < 6; ++step) {
        const float mid = (lo + hi) / 2;
        Fit f;
        TextLayout trial = LayoutPass(runs, font, style, box, ppu, mid, false, f);
        if (f.wordTooWide || f.tooTall) {
            hi = mid;
        } else {
            lo = mid;
            best = std::move(trial);
        }
    }
    best.scale = lo;
    return best;
}

Vec2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth) {
    TextStyle s = style;
    // A width of zero or less measures unwrapped text without a limit. The height is left open, so
    // only a word too wide for the width can shrink the result.
    s.wrap = maxWidth > 0;
    return LayoutText(text, s, {std::max(0.f, maxWidth), 0}).size;
}

float PreferredHeight(std::string_view text, const TextStyle& style, float width) {
    return MeasureText(text, style, width).y;
}

// ---------------------------------------------------------------- drawing

const TextLayout& Canvas2D::DrawText(std::string_view text, Rect box, const TextStyle& style) {
    static const TextLayout empty;
    // A static empty layout is returned because the caller gets a reference.
    if (!_drawing) return empty;
    // Taking ppu from the transform renders the glyphs at their size on screen. The lower bound
    // keeps a transform scaled to nothing from giving zero.
    const float ppu = std::max(1e-3f, _transform.Scale());
    // The key is written into a kept buffer, so a label drawn again allocates nothing.
    static thread_local std::string key;
    key.clear();
    // Everything that affects the layout has to be in the key. A style field left out would let
    // two different labels share one layout, so a new field must be added here as well.
    fmt::format_to(std::back_inserter(key), "{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|",
                   static_cast<const void*>(style.font.get()), style.size, style.color.r, style.color.g, style.color.b,
                   style.color.a, static_cast<int>(style.align), static_cast<int>(style.valign), style.wrap, style.rich,
                   style.bold, style.lineSpacing, box.width, box.height, ppu);
    // The text goes last, so a separator inside it cannot be mistaken for the end of a field.
    key += text;
    auto it = _text->entries.find(key);
    if (it == _text->entries.end())
        it = _text->entries.emplace(key, TextCache::Entry{LayoutText(text, style, {box.width, box.height}, ppu), 0}).first;
    // New and reused entries both get the current frame, replacing the 0 a new one starts with.
    it->second.lastFrame = _frameCount;
    const TextLayout& layout = it->second.layout;
    const bool yUp = _transform.Determinant() < 0;
    for (const TextLayout::Piece& p : layout.pieces) {
        // Pieces are measured down from the top, so with y up they are flipped within the box: for
        // a box from 10 to 15, a piece at 1 with height 2 is drawn at 12.
        const Rect r{box.x + p.box.x, yUp ? box.yMax() - p.box.y - p.box.height : box.y + p.box.y, p.box.width, p.box.height};
        ImageStyle st;
        st.tint = p.color;
        // A piece with neither picture nor sprite draws nothing but stays in the layout.
        if (p.image) DrawImage(*p.image, r, st);
        else if (p.sprite) DrawSprite(p.sprite, r, st);
    }
    // The reference points into the cache entry, so it is good only while that entry exists.
    return layout;
}

} // namespace engine
