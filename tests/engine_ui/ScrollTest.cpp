#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/ScrollRect.h"

using namespace uitest;

namespace {

class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        // A 400 x 500 viewport centred at screen (960, 540), clipping its content.
        view = MakeAt("view", &canvas->transform(), {960, 540}, {400, 500});
        view->gameObject().AddComponent<ui::Image>();
        view->gameObject().AddComponent<RectMask2D>();
        content = MakeRect("content", view, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 1000});
        scroll = view->gameObject().AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->viewport = view;
        scroll->horizontal = false;
    }
    Canvas* canvas = nullptr;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);  // at the top
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 500, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    scroll->SetNormalizedPosition({0.5f, 0.25f});
    EXPECT_NEAR(content->anchoredPosition().y, 375, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
    // Content that fits in the view has nothing to scroll and reads 0.
    content->SetSizeDelta({0, 300});
    content->SetAnchoredPosition({0, 0});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
}

TEST_F(ScrollTest, DragScrollsAndReportsChanges) {
    std::vector<Vec2> changes;
    scroll->onValueChanged.Subscribe([&](Vec2 v) { changes.push_back(v); });
    scroll->inertia = false;
    Frame();
    Down(0, {960, 600});
    Frame();
    Move(0, {960, 590});  // the drag begins here, past the threshold
    Frame();
    Move(0, {960, 390});
    Frame();
    // 200 screen pixels up at scale 1 = 200 units; the content follows the finger from the drag's start.
    EXPECT_NEAR(content->anchoredPosition().y, 200, 1e-2f);
    Up(0, {960, 390});
    Frame();
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().y, 0.6f, 1e-3f);
}

TEST_F(ScrollTest, TheWheelScrollsTheListUnderThePointerWithinItsBounds) {
    // A row that takes the ray first: the wheel passes through it to the list.
    auto* row = MakeRect("row", content, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 120});
    row->gameObject().AddComponent<ui::Image>();
    row->gameObject().AddComponent<Button>();
    Frame();
    struct Step { Vec2 at; float wheel; float wantY; };
    const Step steps[] = {
        {{960, 350}, -2, 180},   // towards the player: further down the list
        {{960, 540}, 1, 90},     // away: back up
        {{100, 540}, -3, 90},    // beside the list: nothing moves
        {{960, 540}, 5, 0},      // stops at the top
        {{960, 540}, -20, 500},  // and at the bottom
    };
    for (const Step& s : steps) {
        Input::InjectScroll({s.at, {0, s.wheel}});
        Frame();
        EXPECT_NEAR(content->anchoredPosition().y, s.wantY, 1e-2f) << s.at.x << "," << s.at.y << " " << s.wheel;
    }
}

TEST_F(ScrollTest, InertiaKeepsMovingAndElasticPullsBack) {
    Frame();
    Down(0, {960, 700});
    Frame();
    for (int i = 1; i <= 5; ++i) {
        Move(0, {960, 700.f - 30.f * float(i)});
        Frame();
    }
    Up(0, {960, 550});
    Frame();
    const float atRelease = content->anchoredPosition().y;
    EXPECT_GT(scroll->velocity().y, 0);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_GT(content->anchoredPosition().y, atRelease);
    // Pulled past the top, the content comes back.
    scroll->StopMovement();
    content->SetAnchoredPosition({0, -100});
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

TEST_F(ScrollTest, DragHandlersCanBeCalledFromOutside) {
    PointerEventData e;
    e.position = {960, 600};
    scroll->OnBeginDrag(e);
    e.position = {960, 450};
    scroll->OnDrag(e);
    scroll->OnEndDrag(e);
    EXPECT_NEAR(content->anchoredPosition().y, 150, 1e-2f);
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(ScrollTest, ContentOutsideTheViewIsNotHit) {
    auto* row = MakeRect("row", content, {0, 1}, {1, 1}, {0.5f, 1}, {0, -800}, {0, 100});
    row->gameObject().AddComponent<ui::Image>();
    int clicks = 0;
    row->gameObject().AddComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
    // The row (screen y 1090..1190) lies below the view's bottom edge (790): masked out.
    Input::Tap({960, 1100});
    Frame();
    EXPECT_EQ(clicks, 0);
    scroll->SetVerticalNormalizedPosition(0);  // now the row is at screen y 590..690
    Input::Tap({960, 640});
    Frame();
    EXPECT_EQ(clicks, 1);
}

// A row that counts how often it was bound.
struct Row : RecycledRow {
    int binds = 0;
};

struct Source : IRecycledListSource {
    int rows = 100;
    float size = 100;
    bool byIndex = false;
    int made = 0;
    int GetNumberOfRows(RecycledList&) override { return rows; }
    float GetRowSize(RecycledList&, int i) override { return byIndex ? 50.f + float(i % 3) * 50.f : size; }
    RecycledRow* GetRowView(RecycledList& list, int, int) override {
        auto* r = static_cast<Row*>(list.GetRow("row", [this](Transform& parent) -> RecycledRow* {
            ++made;
            auto* go = GameObject::CreateWith<RectTransform>("row", &parent);
            go->AddComponent<ui::Image>();
            return go->AddComponent<Row>();
        }));
        ++r->binds;
        return r;
    }
};

class RecycledListTest : public ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        list = view->gameObject().AddComponent<RecycledList>();
        list->SetDataSource(&source);
    }
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (auto* r : list->activeRows()) out.push_back(r->dataIndex);
        return out;
    }
    Source source;
    RecycledList* list = nullptr;
};

TEST_F(RecycledListTest, MakesOnlyTheRowsItShowsAndReusesThem) {
    list->lookAheadAfter = 100;
    list->ReloadData();
    // 500 of view and 100 of look-ahead over rows of 100: rows 0..5.
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(list->CreatedRowCount(), 6);
    EXPECT_NEAR(content->size().y, 10000, 1e-2f);
    for (float p = 0; p <= list->ScrollSize(); p += 37) {
        list->SetScrollPosition(p);
        Frame();
    }
    list->SetScrollPosition(list->ScrollSize());
    EXPECT_LE(list->CreatedRowCount(), 7);  // one more while a row straddles an edge
    EXPECT_EQ(source.made, list->CreatedRowCount());
    EXPECT_EQ(Shown().back(), 99);
    EXPECT_EQ(Shown().front(), 95);
    // A shown row sits at its offset.
    RecycledRow* r = list->GetRowAtDataIndex(97);
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->rectTransform().anchoredPosition().y, -9700, 1e-3f);
}

TEST_F(RecycledListTest, ScrollingByDragUpdatesTheRows) {
    list->ReloadData();
    scroll->inertia = false;
    Frame();
    Down(0, {960, 700});
    Frame();
    Move(0, {960, 690});
    Frame();
    Move(0, {960, 390});
    Frame();
    EXPECT_EQ(Shown().front(), 3);
    Up(0, {960, 400});
    Frame();
}

TEST_F(RecycledListTest, RowSizesPerRowAndReloadAtEnd) {
    source.byIndex = true;
    source.rows = 10;
    list->spacing = 10;
    list->ReloadData(1);
    // Sizes 50, 100, 150 repeating plus 9 gaps of 10.
    EXPECT_NEAR(list->ContentSize(), 50 + 100 + 150 + 50 + 100 + 150 + 50 + 100 + 150 + 50 + 90, 1e-3f);
    EXPECT_NEAR(list->ScrollPosition(), list->ScrollSize(), 1e-3f);
    EXPECT_EQ(Shown().back(), 9);
    EXPECT_NEAR(list->RowOffset(3), 50 + 100 + 150 + 30, 1e-3f);
}

TEST_F(RecycledListTest, HorizontalListAndTrailingSpacer) {
    scroll->horizontal = true;
    scroll->vertical = false;
    list->direction = RecycledList::Direction::Horizontal;
    source.rows = 2;
    source.size = 420;
    list->ReloadData();
    EXPECT_NEAR(content->size().x, 840, 1e-3f);
    EXPECT_EQ(Shown(), (std::vector<int>{0}));  // the second row starts past the 400 view
    LayoutElement& spacer = list->trailingSpacer();
    spacer.minWidthValue = 200;
    spacer.gameObject().SetActive(true);
    Frame();
    EXPECT_NEAR(content->size().x, 1040, 1e-3f);
    list->ReloadData();  // a reload puts the spacer away
    EXPECT_NEAR(content->size().x, 840, 1e-3f);
}

TEST_F(RecycledListTest, VisibilityAndRecycleCallbacks) {
    std::vector<std::string> log;
    list->cellViewVisibilityChanged = [&](RecycledRow& r) { log.push_back(std::to_string(r.dataIndex) + (r.active ? "+" : "-")); };
    list->cellViewWillRecycle = [&](RecycledRow& r) { log.push_back(std::to_string(r.dataIndex) + "x"); };
    source.rows = 8;
    list->ReloadData();
    log.clear();
    list->SetScrollPosition(100);
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "0x", "5+"}));
}

} // namespace
