// The touch panel turns taps into world points through the game camera, only while live, and
// keeps or drops its subscribers as the minigames ask.
#include <string>
#include <vector>

#include "UiGameTest.h"
#include "engine/ui/Graphic.h"
#include "ui/game/TouchPanel.h"

using namespace uigame;
using Quorrel::Frolix::UI::TouchPanel;
using Players = Quorrel::Frolix::General::Enums::Players;

namespace {

// The panel starts on the middle half of the canvas, x 480 to 1440 and y 270 to 810 in screen
// pixels, with its raycast target off. Both handlers write to events and points together, so a tap
// that gets through adds two entries to each list, the down first.
class TouchPanelTest : public UiGameTest {
protected:
    void SetUp() override {
        UiGameTest::SetUp();
        auto* go = GameObject::CreateWith<ui::RectTransform>("Panel", Root());
        auto* rt = go->transformAs<ui::RectTransform>();
        rt->SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
        rt->SetSizeDelta({0, 0});
        auto* graphic = go->AddComponent<ui::InvisibleGraphic>();
        graphic->raycastTarget = false;
        panel = go->AddComponent<TouchPanel>();
        panel->graphic = graphic;
        panel->OnTouchDown.Subscribe([this](Vec2 p) { events.push_back("down"); points.push_back(p); });
        panel->OnTouchClick.Subscribe([this](Vec2 p) { events.push_back("click"); points.push_back(p); });
    }
    TouchPanel* panel = nullptr;
    std::vector<std::string> events;
    std::vector<Vec2> points;
};

// Screen y grows downwards and world y upwards. A height of 10 units over 1080 pixels makes 108
// pixels a unit, so the right edge lies 960 / 108 = 1920 / 216 units from the centre. The last
// case is 54 pixels right and 216 down, which gives 0.5 and -2.
TEST_F(TouchPanelTest, ATapGivesDownThenClickAtTheWorldPointUnderIt) {
    MakeCamera({0, 0}, 5);  // 10 units high, 17.78 wide on 1920 x 1080
    panel->SetFullRect();
    struct Case {
        Vec2 screen;
        Vec2 world;
    };
    const Case cases[] = {
        {{960, 540}, {0, 0}},
        {{1920, 0}, {1920.f / 216, 5}},
        {{0, 1080}, {-1920.f / 216, -5}},
        {{960 + 54, 540 + 216}, {0.5f, -2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "," << c.screen.y);
        events.clear();
        points.clear();
        Tap(1, c.screen);
        ASSERT_EQ(events, (std::vector<std::string>{"down", "click"}));
        // Checks the down point as well as the click point, since both handlers add to the list.
        for (const Vec2& p : points) {
            EXPECT_NEAR(p.x, c.world.x, 1e-3f);
            EXPECT_NEAR(p.y, c.world.y, 1e-3f);
        }
    }
}

TEST_F(TouchPanelTest, InputFollowsTheSwitchesAndSubscribersOutliveThem) {
    MakeCamera({0, 0}, 5);
    // The centre of the screen lies inside the fixture's starting rectangle, so the silence comes
    // from the switch and not from a miss.
    Tap(1, {960, 540});
    EXPECT_TRUE(events.empty());  // off until a minigame asks

    panel->SetFullRect();
    EXPECT_TRUE(panel->IsInputOn());
    panel->SetDisabled();
    Tap(1, {960, 540});
    EXPECT_TRUE(events.empty());
    panel->SetFullRect();
    Tap(1, {960, 540});
    EXPECT_EQ(events.size(), 2u);  // the same handlers fire again

    events.clear();
    panel->Clear();
    EXPECT_TRUE(panel->IsInputOn());  // live but deaf
    Tap(1, {960, 540});
    EXPECT_TRUE(events.empty());
}

TEST_F(TouchPanelTest, ASeatAreaUsesTheFirstEntryAndAnUnknownSeatChangesNothing) {
    // Each entry holds the seat, the anchor minimum, the anchor maximum and the pivot. The second
    // Red entry differs in all three, so the checks below would fail if a later entry won.
    panel->data = {
        {Players::Red, {0, 0.5f}, {0.5f, 1}, {0, 1}},
        {Players::Red, {0.5f, 0}, {1, 0.5f}, {1, 0}},
        {Players::Blue, {0.5f, 0}, {1, 0.5f}, {1, 0}},
    };
    panel->SetPlayerRect(Players::Red);
    EXPECT_TRUE(panel->IsInputOn());
    EXPECT_EQ(panel->RT()->anchorMin(), Vec2(0, 0.5f));
    EXPECT_EQ(panel->RT()->anchorMax(), Vec2(0.5f, 1));
    EXPECT_EQ(panel->RT()->pivot(), Vec2(0, 1));
    EXPECT_EQ(panel->RT()->anchoredPosition(), Vec2(0, 0));

    panel->SetDisabled();
    // Pink is not in the data. Input was switched off just before, so a call that wrongly enabled
    // it would show, and the anchors must still be those of Red.
    panel->SetPlayerRect(Players::Pink);
    EXPECT_FALSE(panel->IsInputOn());
    EXPECT_EQ(panel->RT()->anchorMin(), Vec2(0, 0.5f));

    // Only the seat's area takes touches.
    MakeCamera({0, 0}, 5);
    // Blue covers the lower right quarter, x 960 to 1920 and y 540 to 1080 in screen pixels. The
    // tap at (400, 300) falls outside it and the one at (1500, 800) inside.
    panel->SetPlayerRect(Players::Blue);
    Tap(1, {400, 300});
    EXPECT_TRUE(events.empty());
    Tap(1, {1500, 800});
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(TouchPanelTest, ANewGameCameraIsFoundAfterTheOldOneIsGone) {
    Camera* first = MakeCamera({0, 0}, 5);
    panel->SetFullRect();
    EXPECT_EQ(panel->GC(), first);
    Tap(1, {960, 540});
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[1].x, 0, 1e-3f);

    World::Destroy(&first->gameObject());
    Frame();
    // The new camera stands elsewhere, so the same tap at the screen centre must now give (100,
    // 50). A panel still using the first camera's view would give (0, 0).
    Camera* second = MakeCamera({100, 50}, 5);
    points.clear();
    Tap(1, {960, 540});
    EXPECT_EQ(panel->GC(), second);
    // Stops the test before points[1], the click, is read from a list that is too short.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[1].x, 100, 1e-3f);
    EXPECT_NEAR(points[1].y, 50, 1e-3f);
}

TEST_F(TouchPanelTest, WithoutAnyCameraTheTapIsInScreenUnits) {
    panel->SetFullRect();
    EXPECT_EQ(panel->GC(), nullptr);
    // A tap 1000 pixels from the top is 1080 - 1000 = 80 from the bottom.
    Tap(1, {100, 1000});
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[1].x, 100, 1e-3f);
    EXPECT_NEAR(points[1].y, 80, 1e-3f);  // the overlay's world has y up
}

TEST_F(TouchPanelTest, TheScreenRectangleOfARectIsTopLeftWithPositiveSize) {
    auto* go = GameObject::CreateWith<ui::RectTransform>("Box", Root());
    auto* rt = go->transformAs<ui::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({200.6f, 100.4f});
    rt->SetAnchoredPosition({100.5f, 50.7f});
    // The box's top edge is 50.7 + 100.4 = 151.1 above the bottom of the screen, so its y measured
    // from the top is 1080 - 151.1.
    const Rect exact = TouchPanel::RectTransformToScreenSpace(*rt, nullptr, false);
    EXPECT_NEAR(exact.x, 100.5f, 1e-3f);
    EXPECT_NEAR(exact.y, 1080 - 151.1f, 1e-2f);
    EXPECT_NEAR(exact.width, 200.6f, 1e-3f);
    EXPECT_NEAR(exact.height, 100.4f, 1e-2f);
    // The edges are cut, not the size: left 100.5 becomes 100 and right 301.1 becomes 301, a width
    // of 201. Cutting the width of 200.6 by itself would give 200.
    const Rect cut = TouchPanel::RectTransformToScreenSpace(*rt, nullptr, true);
    EXPECT_EQ(cut.x, 100);
    EXPECT_EQ(cut.width, 201);  // 301 - 100
}

} // namespace
