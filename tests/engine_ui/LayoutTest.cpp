/*
 * Checks the positions and sizes that layout groups, a size fitter and text measurement produce
 * for small trees of rectangles. A typical test builds a root, adds a group and children with
 * known preferred sizes, forces a rebuild and compares the result with sums that can be done by
 * hand. Where a root sits at the origin with its pivot at the top-left corner, a child's world
 * corner is also its offset inside that root. The later tests watch which groups a rebuild
 * reaches, and what happens when a controller rebuilds or disables something during a pass.
 */
#include <cmath>

#include "UiTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

using namespace uitest;

namespace {

// The sizes are only requests made through the layout element; the parent's group decides the
// final rectangle. The default of -1 asks for no share of spare width: in the 1000 wide row below,
// a child that prefers 100 stays at 100.
RectTransform* Child(Transform* parent, float prefW, float prefH, float flexW = -1) {
    auto* rt = MakeRect("c", parent);
    auto* e = rt->gameObject().AddComponent<LayoutElement>();
    e->preferredWidthValue = prefW;
    e->preferredHeightValue = prefH;
    e->flexibleWidthValue = flexW;
    return rt;
}

// Corner 0 is the bottom-left and corner 1 the top-left, in world space with y up. A child that
// starts 50 below the top of a root at the origin therefore has a Top of -50.
float Left(RectTransform* rt) { return rt->GetWorldCorners()[0].x; }
float Top(RectTransform* rt) { return rt->GetWorldCorners()[1].y; }

TEST_F(UiTest, HorizontalGroupPlacesPreferredSizesWithSpacingAndPadding) {
    auto* row = MakeRect("row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {}, {1000, 100});
    auto* g = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    // The first two values pad the horizontal sides and the last two the vertical ones, so the
    // first child starts at x 10 and y -5.
    g->padding = {10, 10, 5, 5};
    g->spacing = -25;  // the result rows overlap their medals
    g->childForceExpandWidth = false;
    g->childForceExpandHeight = false;
    auto* a = Child(row, 100, 40);
    auto* b = Child(row, 200, 60);
    auto* hidden = Child(row, 300, 60);
    hidden->gameObject().SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    EXPECT_NEAR(Left(a), 10, 1e-3f);
    EXPECT_NEAR(a->size().x, 100, 1e-3f);
    // 10 of padding + 100 of the first child - 25 of spacing = 85, so the second child covers the
    // last 25 units of the first.
    EXPECT_NEAR(Left(b), 85, 1e-3f);
    EXPECT_NEAR(b->size().y, 60, 1e-3f);
    EXPECT_NEAR(Top(a), -5, 1e-3f);
    // The inactive child takes neither room nor a gap. If it counted, it would add 300 - 25 and
    // turn 295 into 570.
    EXPECT_NEAR(g->preferredWidth(), 10 + 100 - 25 + 200 + 10, 1e-3f);
}

TEST_F(UiTest, HorizontalGroupShareSurplusByFlexibleSize) {
    auto* row = MakeRect("row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {}, {600, 100});
    auto* g = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    g->childForceExpandWidth = false;
    auto* a = Child(row, 100, 40, 1);
    auto* b = Child(row, 100, 40, 3);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    // The preferred widths use 200 of the 600. The remaining 400 is split 1 : 3, giving 100 + 100
    // here and 100 + 300 for the second child.
    EXPECT_NEAR(a->size().x, 200, 1e-3f);
    EXPECT_NEAR(b->size().x, 400, 1e-3f);
    EXPECT_NEAR(a->size().y, 100, 1e-3f);  // force expand height
}

TEST_F(UiTest, VerticalGroupWithMinimumHeightsAndAlignment) {
    auto* col = MakeRect("col", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {}, {300, 500});
    auto* g = col->gameObject().AddComponent<VerticalLayoutGroup>();
    g->childForceExpandHeight = false;
    g->childForceExpandWidth = false;
    g->childAlignment = TextAnchor::UpperCenter;
    auto* a = Child(col, 100, 50);
    auto* b = Child(col, 200, 50);
    b->GetComponent<LayoutElement>()->minHeightValue = 120;  // an expanded row
    LayoutRebuilder::ForceRebuildLayoutImmediate(*col);
    EXPECT_NEAR(Top(a), 0, 1e-3f);
    EXPECT_NEAR(Top(b), -50, 1e-3f);
    // The minimum of 120 wins over the smaller preferred height of 50. With 330 of the column's
    // height still unused, neither child is stretched, because force expand is off.
    EXPECT_NEAR(b->size().y, 120, 1e-3f);
    EXPECT_NEAR(Left(a), 100, 1e-3f);  // centred in 300
    EXPECT_NEAR(Left(b), 50, 1e-3f);
}

TEST_F(UiTest, LayoutElementIgnoreAndPriority) {
    auto* col = MakeRect("col", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {}, {300, 500});
    auto* g = col->gameObject().AddComponent<VerticalLayoutGroup>();
    g->childForceExpandHeight = false;
    auto* a = Child(col, 100, 50);
    auto* floating = Child(col, 100, 70);
    floating->GetComponent<LayoutElement>()->ignoreLayoutValue = true;
    floating->SetAnchoredPosition({7, 7});
    auto* b = Child(col, 100, 60);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*col);
    // The ignored child stands between the other two in sibling order. If it took part, this one
    // would start at -(50 + 70) = -120.
    EXPECT_NEAR(Top(b), -50, 1e-3f);
    EXPECT_NEAR(floating->anchoredPosition().x, 7, 1e-3f);
    // A lower-priority element (an image's sprite size) loses to the layout element.
    a->gameObject().AddComponent<ui::Image>();
    // Axis 1 is the vertical one, so the answer is the element's height of 50 and not its width of
    // 100.
    EXPECT_NEAR(LayoutUtility::GetPreferredSize(*a, 1), 50, 1e-3f);
}

// The expected angle is in degrees, counted from the positive x axis towards positive y, to match
// the cosine and sine taken in the test.
struct RadialCase {
    int n;
    float ratio;
    bool clockwise, alternate;
    float expectAngleOfLast;
};

class RadialLayoutCases : public UiTest, public ::testing::WithParamInterface<RadialCase> {};

TEST_P(RadialLayoutCases, ChildrenOnTheCircle) {
    const RadialCase& c = GetParam();
    auto* centre = MakeRect("centre", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10});
    auto* r = centre->gameObject().AddComponent<RadialLayout>();
    r->distanceFromCenter = 100;
    r->angleBetweenElements = 30;
    r->startAngle = 90;
    r->clockwise = c.clockwise;
    r->alternateDirection = c.alternate;
    r->SetRatio(c.ratio);
    RectTransform* last = nullptr;
    for (int i = 0; i < c.n; ++i) last = MakeRect("face", centre);
    // Added after the loop, so that the last active child is still the one whose angle is checked.
    MakeRect("off", centre)->gameObject().SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*centre);
    const float a = c.expectAngleOfLast * 3.14159265f / 180.f;
    EXPECT_NEAR(last->anchoredPosition().x, 100 * std::cos(a), 1e-3f);
    EXPECT_NEAR(last->anchoredPosition().y, 100 * std::sin(a), 1e-3f);
}

// Without alternation the last of n children stands (n - 1) * 30 * ratio degrees from the start
// angle of 90, added when clockwise is set and subtracted when it is not. Three children at ratio
// 1 end at 150 or 30, and four at ratio 0.5 end at 90 + 45 = 135. With alternation the third child
// is one step from the start instead of two, at 120.
INSTANTIATE_TEST_SUITE_P(Table, RadialLayoutCases,
                         ::testing::Values(RadialCase{3, 1, true, false, 150}, RadialCase{3, 1, false, false, 30},
                                           RadialCase{3, 0, true, false, 90}, RadialCase{3, 1, true, true, 120},
                                           RadialCase{1, 1, true, true, 90}, RadialCase{4, 0.5f, true, false, 135}));

TEST_F(UiTest, GridFillsRowsFromTheUpperLeft) {
    auto* grid = MakeRect("grid", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {}, {350, 400});
    auto* g = grid->gameObject().AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(MakeRect("cell", grid));
    LayoutRebuilder::ForceRebuildLayoutImmediate(*grid);
    // Three columns fit in 350 (3 x 100 + 2 x 10).
    EXPECT_NEAR(Left(cells[2]), 220, 1e-3f);
    // A fourth column would need 4 x 100 + 3 x 10 = 430, so this cell opens the second row, one
    // cell and one gap down: 50 + 5 = 55.
    EXPECT_NEAR(Left(cells[3]), 0, 1e-3f);
    EXPECT_NEAR(Top(cells[3]), -55, 1e-3f);
    EXPECT_NEAR(cells[4]->size().x, 100, 1e-3f);
    EXPECT_NEAR(g->preferredHeight(), 105, 1e-3f);
}

TEST_F(UiTest, ContentSizeFitterTakesThePreferredSize) {
    auto* col = MakeRect("col", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {}, {300, 10});
    auto* g = col->gameObject().AddComponent<VerticalLayoutGroup>();
    g->spacing = 10;
    g->padding = {0, 0, 20, 20};
    auto* f = col->gameObject().AddComponent<ContentSizeFitter>();
    // The rectangle starts only 10 high, so the 170 expected below can come only from the
    // children, spacing and padding, not from the current size.
    f->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Child(col, 100, 50);
    Child(col, 100, 70);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*col);
    EXPECT_NEAR(col->size().y, 20 + 50 + 10 + 70 + 20, 1e-3f);
}

TEST_F(UiTest, TextPreferredHeightGrowsWhenNarrower) {
    auto* rt = MakeRect("label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {2000, 100});
    auto* t = rt->gameObject().AddComponent<Text>();
    t->fontSize = 30;
    t->SetText("A description long enough to wrap onto several lines when the label is narrow.");
    const float wide = t->GetPreferredHeight(2000);
    const float narrow = t->GetPreferredHeight(300);
    // A missing font shows up only as a zero measurement, so the skip has to come after measuring
    // and before the comparisons that need real glyphs.
    if (wide <= 0) GTEST_SKIP() << "no font on this machine";
    EXPECT_GT(narrow, wide * 2);
    EXPECT_GT(t->preferredWidth(), 300);
    // With wrapping off the width limit no longer matters, so 300 measures as high as 2000 did.
    t->wrapping = false;
    EXPECT_NEAR(t->GetPreferredHeight(300), wide, 1e-3f);
}

TEST_F(UiTest, TextFindsTheLinkUnderThePointer) {
    Canvas* c = MakeCanvas();
    auto* rt = MakeAt("label", &c->transform(), {960, 540}, {800, 100});
    auto* t = rt->gameObject().AddComponent<Text>();
    t->fontSize = 40;
    t->alignment = HAlign::Left;
    t->SetText("Read the <link=privacy>policy</link> now");
    if (t->GetPreferredWidth() <= 0) GTEST_SKIP() << "no font on this machine";
    // The label's left edge is at screen x 560, its top at 490.
    const TextLayout layout = LayoutText(t->text(), t->Style(), {800, 100});
    ASSERT_FALSE(layout.links.empty());
    // Glyph widths depend on the font found, so the point to probe comes from a layout with the
    // label's own text, style and size. The box is relative to the label's top-left corner with y
    // down, and adding 560 and 490 turns its middle into a screen point.
    const Rect box = layout.links[0].box;
    EXPECT_EQ(t->LinkAt({560 + box.x + box.width / 2, 490 + box.y + box.height / 2}), "privacy");
    // This point is on the label but ahead of the link; the next one is outside the label
    // altogether.
    EXPECT_EQ(t->LinkAt({562, 495}), "");
    EXPECT_EQ(t->LinkAt({100, 100}), "");
}

} // namespace

// A rebuild lays out only through groups that are enabled, alive and reached by active objects.
TEST_F(UiTest, RebuildsReachOnlyLiveEnabledGroupsUnderActiveObjects) {
    auto* root = MakeRect("root", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {}, {1000, 100});
    auto* mid = MakeRect("mid", root, {0, 1}, {0, 1}, {0, 1}, {}, {1000, 100});
    auto* row = MakeRect("row", mid, {0, 1}, {0, 1}, {0, 1}, {}, {1000, 100});
    auto* g = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    g->childForceExpandWidth = false;
    Child(row, 100, 40);
    auto* b = Child(row, 200, 40);
    // The position before any pass serves as the marker: the lambda puts it back, rebuilds from
    // the root, and takes any other position as proof that the group ran.
    const Vec2 unplaced = b->anchoredPosition();
    auto rebuilt = [&] {
        b->SetAnchoredPosition(unplaced);
        LayoutRebuilder::RebuildTree(*root);
        return b->anchoredPosition() != unplaced;
    };
    // This has to hold first. If a working group left the child at the marker, the negative checks
    // below would pass without showing anything.
    ASSERT_TRUE(rebuilt());
    mid->gameObject().SetActive(false);
    EXPECT_FALSE(rebuilt()) << "under an inactive object";
    // Active again before the group is disabled, so that each check has a single cause.
    mid->gameObject().SetActive(true);
    g->SetEnabled(false);
    EXPECT_FALSE(rebuilt()) << "disabled";
    g->SetEnabled(true);
    EXPECT_TRUE(rebuilt());
    engine::World::DestroyImmediate(g);
    EXPECT_FALSE(rebuilt()) << "destroyed";
}

namespace {
// A controller that lays out a part of its own tree again in the middle of the pass.
struct NestedRebuild : UIBehaviour, ILayoutController {
    Transform* part = nullptr;
    void SetLayoutHorizontal() override {
        // Runs a whole second pass from inside the outer pass's horizontal step, while the outer
        // one still has work to do.
        if (part) LayoutRebuilder::RebuildTree(*part);
    }
    void SetLayoutVertical() override {}
};

// Switches a component off the first time it lays out.
struct SwitchOff : UIBehaviour, ILayoutController {
    Behaviour* target = nullptr;
    void SetLayoutHorizontal() override {
        if (target) target->SetEnabled(false);
        // Cleared after the first call, so that later passes leave the target alone.
        target = nullptr;
    }
    void SetLayoutVertical() override {}
};
} // namespace

// A pass nested inside another over part of the same tree leaves the outer pass its own answers.
TEST_F(UiTest, NestedRebuildOfAPartKeepsTheOuterPassAnswers) {
    auto* col = MakeRect("col", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {}, {600, 400});
    auto* group = col->gameObject().AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    Child(col, 100, 40);
    auto* inner = MakeRect("inner", col);
    inner->gameObject().AddComponent<HorizontalLayoutGroup>()->childForceExpandHeight = false;
    Child(inner, 100, 30);
    Child(inner, 100, 50);
    auto* last = Child(col, 100, 20);
    col->gameObject().AddComponent<NestedRebuild>()->part = inner;
    LayoutRebuilder::RebuildTree(*col);
    EXPECT_NEAR(inner->rect().height, 50, 1e-3f);
    // The inner row is as high as its tallest child, 50, and the last child starts below 40 + 50 =
    // 90. A wrong height kept for the inner row after the nested pass would shift it.
    EXPECT_NEAR(Top(col) - Top(last), 90, 1e-3f);
}

// A canvas that a layout pass earlier in the frame switched off is not laid out after it.
TEST_F(UiTest, CanvasSwitchedOffByAnEarlierLayoutIsNotLaidOut) {
    auto* first = MakeCanvas("first");
    auto* second = MakeCanvas("second", 1);
    auto* row = MakeRect("row", &second->transform(), {0, 1}, {0, 1}, {0, 1}, {}, {1000, 100});
    row->gameObject().AddComponent<HorizontalLayoutGroup>()->childForceExpandWidth = false;
    Child(row, 100, 40);
    auto* b = Child(row, 200, 40);
    Frame();
    // 500 away from where the first frame placed it, so another layout of the row would visibly
    // pull it back.
    const Vec2 moved = b->anchoredPosition() + Vec2{500, 0};
    b->SetAnchoredPosition(moved);
    first->gameObject().AddComponent<SwitchOff>()->target = second;
    Frame();
    // Shows that the switch really ran; otherwise an unmoved child would prove nothing about the
    // disabled canvas.
    EXPECT_FALSE(second->enabled());
    EXPECT_EQ(b->anchoredPosition(), moved);
}
