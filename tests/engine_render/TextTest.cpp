#include <gtest/gtest.h>

#include "engine/render/Canvas2D.h"
#include "engine/render/Text.h"
#include "tests/engine_render/RenderTestUtil.h"

namespace engine {
namespace {

// ---------------------------------------------------------------- rich text parsing

struct ParseCase {
    const char* name;
    const char* input;
    std::vector<RichRun> want;
};

RichRun Run(std::string text) {
    RichRun r;
    r.text = std::move(text);
    return r;
}
RichRun Sized(std::string text, float factor) {
    RichRun r = Run(std::move(text));
    r.sizeFactor = factor;
    return r;
}
RichRun Coloured(std::string text, Color c) {
    RichRun r = Run(std::move(text));
    r.color = c;
    return r;
}
RichRun Bold(std::string text) {
    RichRun r = Run(std::move(text));
    r.bold = true;
    return r;
}
RichRun Linked(std::string text, std::string id) {
    RichRun r = Run(std::move(text));
    r.link = std::move(id);
    return r;
}
RichRun SpriteRun(std::string name) {
    RichRun r;
    r.sprite = std::move(name);
    return r;
}

class RichTextParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParseTest, SplitsIntoRuns) {
    const ParseCase& c = GetParam();
    const auto got = ParseRichText(c.input);
    ASSERT_EQ(got.size(), c.want.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, c.want[i].text) << c.name << " run " << i;
        EXPECT_FLOAT_EQ(got[i].sizeFactor, c.want[i].sizeFactor) << c.name << " run " << i;
        EXPECT_EQ(got[i].color.has_value(), c.want[i].color.has_value()) << c.name << " run " << i;
        if (got[i].color && c.want[i].color) {
            EXPECT_TRUE(test::Near(*got[i].color, *c.want[i].color)) << c.name;
        }
        EXPECT_EQ(got[i].bold, c.want[i].bold) << c.name << " run " << i;
        EXPECT_EQ(got[i].sprite, c.want[i].sprite) << c.name << " run " << i;
        EXPECT_EQ(got[i].link, c.want[i].link) << c.name << " run " << i;
    }
}

const Color kMissing = Color::FromRGBA8(0xB0, 0xC4, 0xDE);

INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextParseTest,
    ::testing::Values(
        ParseCase{"plain", "hello world", {Run("hello world")}},
        ParseCase{"size percent", "ab<size=150%>c</size>", {Run("ab"), Sized("c", 1.5f)}},
        ParseCase{"nested sizes multiply", "<size=50%><size=50%>x</size></size>", {Sized("x", 0.25f)}},
        ParseCase{"colour", "<color=#B0C4DE>rest</color>!", {Coloured("rest", kMissing), Run("!")}},
        ParseCase{"typed word", "ca<size=150%>t</size><color=#B0C4DE>s</color>",
                  {Run("ca"), Sized("t", 1.5f), Coloured("s", kMissing)}},
        ParseCase{"bold", "<b>big</b> deal", {Bold("big"), Run(" deal")}},
        ParseCase{"sprite by name", "x<sprite name=coin>y", {Run("x"), SpriteRun("coin"), Run("y")}},
        ParseCase{"sprite quoted", "<sprite name=\"icon/coin\">", {SpriteRun("icon/coin")}},
        ParseCase{"link", "Read <link=terms>the terms</link>.", {Run("Read "), Linked("the terms", "terms"), Run(".")}},
        ParseCase{"unknown tag stays", "<i>x</i>", {Run("<i>x</i>")}},
        ParseCase{"bad size stays", "<size=big>x", {Run("<size=big>x")}},
        ParseCase{"bad colour stays", "<color=#XYZ>x", {Run("<color=#XYZ>x")}},
        ParseCase{"lone bracket", "a < b > c", {Run("a < b > c")}},
        ParseCase{"line break", "a<br>b", {Run("a\nb")}},
        ParseCase{"cyrillic", "<b>Привет</b>", {Bold("Привет")}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(RichTextTest, StripRemovesOnlyKnownTags) {
    EXPECT_EQ(StripRichText("<b>a</b><size=80%>b</size><foo>"), "ab<foo>");
}

// ---------------------------------------------------------------- layout and drawing

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Font::Default()->IsValid()) GTEST_SKIP() << "DejaVu Sans is not installed";
        style.size = 20;
    }
    TextStyle style;
};

TEST_F(TextLayoutTest, MeasureGrowsWithLength) {
    const Vec2 a = MeasureText("Hi", style), b = MeasureText("Hi there", style), c = MeasureText("Hi there, friend", style);
    EXPECT_GT(a.x, 0);
    EXPECT_LT(a.x, b.x);
    EXPECT_LT(b.x, c.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
}

TEST_F(TextLayoutTest, WrapsAtTheWidthAndGrowsInHeight) {
    const char* text = "the quick brown fox jumps over the lazy dog";
    const Vec2 one = MeasureText(text, style);
    const Vec2 wrapped = MeasureText(text, style, 120);
    EXPECT_LE(wrapped.x, 120);
    EXPECT_GT(wrapped.y, one.y * 2);
    EXPECT_GT(PreferredHeight(text, style, 60), PreferredHeight(text, style, 200));
    const TextLayout layout = LayoutText(text, style, {120, 0});
    EXPECT_GE(layout.lines, 3);
}

// Every line of a layout holds whole words of the text, in order.
bool LinesKeepWords(const TextLayout& layout, std::string_view text) {
    std::string joined;
    int line = -1;
    for (const auto& p : layout.pieces) {
        if (p.text.empty()) continue;
        joined += p.line != line && line >= 0 ? " " : "";
        joined += p.text;
        line = p.line;
    }
    auto words = [](std::string_view s) {
        std::vector<std::string> out;
        std::size_t i = 0;
        while (i < s.size()) {
            const std::size_t j = s.find_first_of(" \n", i);
            if (j != i) out.emplace_back(s.substr(i, j == std::string_view::npos ? s.size() - i : j - i));
            if (j == std::string_view::npos) break;
            i = j + 1;
        }
        return out;
    };
    return words(joined) == words(text);
}

TEST_F(TextLayoutTest, WordsNeverBreakAndShrinkToFitTheirBox) {
    struct Case { const char* text; Vec2 box; bool wrap; bool wantShrunk; bool wantCut; };
    const Case cases[] = {
        {"Напоминания", {200, 0}, true, false, false},     // fits as it is
        {"Напоминания", {100, 0}, true, true, false},      // one word too wide: smaller, whole
        {"Крестики-нолики и шашки", {150, 0}, true, true, false},
        {"Ваша конфиденциальность", {200, 26}, true, true, false},  // two lines would not fit the height
        {"Random", {50, 0}, false, true, false},           // an unwrapped line too wide
        {"Сверхдлинноеслово", {40, 0}, true, true, true},  // too wide even at the floor: cut
    };
    for (const Case& c : cases) {
        TextStyle s = style;
        s.wrap = c.wrap;
        const TextLayout layout = LayoutText(c.text, s, c.box);
        EXPECT_EQ(layout.scale < 1, c.wantShrunk) << c.text;
        EXPECT_EQ(layout.cut, c.wantCut) << c.text;
        EXPECT_LE(layout.size.x, c.box.x + 0.5f) << c.text;
        if (c.box.y > 0) {
            EXPECT_LE(layout.size.y, c.box.y + 0.5f) << c.text;
        }
        if (!c.wantCut) {
            EXPECT_TRUE(LinesKeepWords(layout, c.text)) << c.text;
        } else {
            ASSERT_FALSE(layout.pieces.empty());
            EXPECT_TRUE(layout.pieces.back().text.ends_with("\xE2\x80\xA6")) << layout.pieces.back().text;
        }
    }
}

TEST_F(TextLayoutTest, ExplicitNewlinesMakeLines) {
    EXPECT_EQ(LayoutText("a\nb\nc", style, {}).lines, 3);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheLine) {
    struct Case { HAlign h; VAlign v; float wantX; float wantY; };
    const Vec2 size = MeasureText("ok", style);
    const Case cases[] = {
        {HAlign::Left, VAlign::Top, 0, 0},
        {HAlign::Center, VAlign::Middle, (200 - size.x) / 2, (100 - size.y) / 2},
        {HAlign::Right, VAlign::Bottom, 200 - size.x, 100 - size.y},
    };
    for (const Case& c : cases) {
        TextStyle s = style;
        s.align = c.h;
        s.valign = c.v;
        const TextLayout layout = LayoutText("ok", s, {200, 100});
        ASSERT_EQ(layout.pieces.size(), 1u);
        EXPECT_NEAR(layout.pieces[0].box.x, c.wantX, 1.5f);
        EXPECT_NEAR(layout.pieces[0].box.y, c.wantY, 3.f);
    }
}

TEST_F(TextLayoutTest, LinkBoxesAreHitTested) {
    const TextLayout layout = LayoutText("<link=shop>Shop</link> now", style, {300, 50});
    ASSERT_EQ(layout.links.size(), 1u);
    const Rect box = layout.links[0].box;
    EXPECT_EQ(layout.LinkAt(box.center()), "shop");
    EXPECT_EQ(layout.LinkAt({box.xMax() + 20, box.center().y}), "");
}

TEST_F(TextLayoutTest, WrappedLinkGetsABoxPerLine) {
    const TextLayout layout = LayoutText("<link=x>one two three four five six</link>", style, {80, 0});
    EXPECT_GE(layout.links.size(), 2u);
    for (const auto& l : layout.links) EXPECT_EQ(l.id, "x");
}

TEST_F(TextLayoutTest, BiggerTagMakesATallerLine) {
    const float plain = MeasureText("a", style).y;
    const float big = MeasureText("<size=200%>a</size>", style).y;
    EXPECT_GT(big, plain * 1.7f);
}

TEST_F(TextLayoutTest, InlineSpriteTakesRoomOnTheLine) {
    const Vec2 without = MeasureText("ab", style);
    const TextLayout with = LayoutText("a<sprite name=no_such_sprite_here>b", style, {});
    EXPECT_GT(with.size.x, without.x + 5);
    bool hasSprite = false;
    for (const auto& p : with.pieces) hasSprite |= static_cast<bool>(p.sprite);
    EXPECT_TRUE(hasSprite);
}

TEST_F(TextLayoutTest, LabelsOfOneLookAreOnePicture) {
    const TextLayout layout = LayoutText("three plain words", style, {});
    EXPECT_EQ(layout.pieces.size(), 1u);
}

int InkPixels(Canvas2D& c, Rect r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) n += c.ReadPixel(x, y).r > 0.3f;
    return n;
}

TEST_F(TextLayoutTest, CyrillicAndLatinDrawInk) {
    auto canvas = SurfaceCanvas::Create(240, 80);
    for (const char* text : {"Hello", "Привет, мир"}) {
        canvas->Clear(Color::Black());
        canvas->DrawText(text, {0, 0, 240, 80}, style);
        EXPECT_GT(InkPixels(*canvas, {0, 0, 240, 80}), 40) << text;
    }
}

TEST_F(TextLayoutTest, ColourTagTintsTheGlyphs) {
    auto canvas = SurfaceCanvas::Create(200, 60);
    canvas->Clear(Color::Black());
    style.size = 40;
    canvas->DrawText("<color=#00FF00>HHHH</color>", {0, 0, 200, 60}, style);
    int green = 0, red = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const Color c = canvas->ReadPixel(x, y);
            green += c.g > 0.5f;
            red += c.r > 0.5f;
        }
    EXPECT_GT(green, 50);
    EXPECT_EQ(red, 0);
}

TEST_F(TextLayoutTest, TextInAYUpSpaceSitsAtTheTopOfItsBox) {
    auto canvas = SurfaceCanvas::Create(200, 100);
    canvas->Clear(Color::Black());
    canvas->SetTransform(Affine2D::WorldToPixels({0, 0, 200, 100}, 200, 100));
    canvas->DrawText("Top", {0, 0, 200, 100}, style);
    EXPECT_GT(InkPixels(*canvas, {0, 0, 200, 30}), 20);
    EXPECT_EQ(InkPixels(*canvas, {0, 50, 200, 50}), 0);
}

TEST_F(TextLayoutTest, RepeatedLabelsReuseTheirLayout) {
    auto canvas = SurfaceCanvas::Create(200, 100);
    const TextLayout& a = canvas->DrawText("same", {0, 0, 100, 30}, style);
    const TextLayout& b = canvas->DrawText("same", {50, 50, 100, 30}, style);
    EXPECT_EQ(&a, &b);
}

TEST(FontTest, MissingFontDrawsNothingAndSaysSo) {
    test::ErrorWatch watch;
    auto font = Font::Load("/no/such/font.ttf");
    EXPECT_FALSE(font->IsValid());
    EXPECT_GE(watch.errors, 1);
    EXPECT_NE(watch.last.find("/no/such/font.ttf"), std::string::npos);
    TextStyle s;
    s.font = font;
    auto canvas = SurfaceCanvas::Create(100, 40);
    canvas->Clear(Color::Black());
    const TextLayout& layout = canvas->DrawText("text", {0, 0, 100, 40}, s);
    EXPECT_TRUE(layout.fontMissing);
    EXPECT_EQ(InkPixels(*canvas, {0, 0, 100, 40}), 0);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

TEST(FontLookupTest, OddFamilyNamesFindNothing) {
    EXPECT_EQ(Font::FindSystemFont("No'Such; Family", false), "");
    EXPECT_EQ(Font::FindSystemFont("Surely Not Installed Family", false), "");
}

} // namespace
} // namespace engine
