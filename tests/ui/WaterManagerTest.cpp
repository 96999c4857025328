/*
 * Drives a water panel through its four moves and checks where each one starts and ends, which
 * events it raises and which requests are turned down; it also checks how a wave image cuts its
 * mesh and how a backdrop switch reaches a menu. The fixture gives the manager one half-second
 * transition per direction and logs start and end events as strings, so a test can compare their
 * exact order. A move passed false needs Run to pump time before it ends, while one passed true
 * has raised both events when the call returns.
 */
#include <string>
#include <vector>

#include "ScreensTestSupport.h"
#include "core/menu/MenuManager.h"
#include "core/water/WaterManager.h"
#include "core/water/WaveImage.h"
#include "engine/ui/Graphic.h"
#include "ui/UIFactory.h"

using namespace screens_test;
using Quorrel::Frolix::General::Common::WaterManager;
using Quorrel::Frolix::UI::UIFactory;
using Move = WaterManager::Move;

namespace {

// These abbreviations label failure traces and also form the logged event strings, so changing one
// means changing the expected lists in the tests.
const char* Name(Move m) {
    switch (m) {
    case Move::LeftToRight: return "LR";
    case Move::RightToLeft: return "RL";
    case Move::BottomToUp: return "BU";
    case Move::UpToBottom: return "UB";
    default: return "none";
    }
}

class WaterTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // A 1920 x 1080 panel with a 100 wide leading edge and a 60 high top edge.
        panel = UIFactory::Rect("Water", Root(), UIFactory::Center, {0, 0}, {1920, 1080});
        water = panel->gameObject().AddComponent<WaterManager>();
        water->rectLeft = UIFactory::Rect("Left", panel, {0, 0.5f}, {0, 0}, {100, 1080});
        water->rectTop = UIFactory::Rect("Top", panel, {0.5f, 1}, {0, 0}, {1920, 60});
        for (Move m : {Move::LeftToRight, Move::RightToLeft, Move::BottomToUp, Move::UpToBottom}) {
            WaterManager::TransitionInfo info;
            info.animationMove = m;
            info.animationDuration = 0.5f;
            water->transitions.push_back(std::move(info));
        }
        // Subscribing by reference in a second pass puts the handlers on the entries the manager
        // holds. The name is captured by value because n is gone after each turn of the loop.
        for (auto& t : water->transitions) {
            const std::string n = Name(t.animationMove);
            t.onStartEvent.Subscribe([this, n] { events.push_back(n + " start"); });
            t.onCompleteEvent.Subscribe([this, n] { events.push_back(n + " end"); });
        }
    }
    engine::ui::RectTransform* panel = nullptr;
    WaterManager* water = nullptr;
    std::vector<std::string> events;
};

} // namespace

TEST_F(WaterTest, EachMoveGoesFromItsStartToItsEnd) {
    struct Case { Move move; bool horizontal; float from, to; };
    // The order matters because the manager remembers its last move: BottomToUp right after
    // LeftToRight would be rewritten, and right after RightToLeft refused. The ends are 960 + 100
    // = 1060 across, half the panel plus the leading edge, and 1080 + 60 = 1140 down, the full
    // height plus the top edge.
    const Case cases[] = {
        {Move::LeftToRight, true, 0, 960 + 100},
        {Move::RightToLeft, true, 960 + 100, 0},
        {Move::UpToBottom, false, 0, -(1080 + 60)},
        {Move::BottomToUp, false, -(1080 + 60), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.move));
        // Neither 7 nor 9 is an end point, so the checks show both that the moved axis is set at
        // once and that the other one is left alone.
        panel->SetAnchoredPosition({7, 9});
        water->MoveWater(c.move, false);
        const auto start = panel->anchoredPosition();
        EXPECT_FLOAT_EQ(c.horizontal ? start.x : start.y, c.from);
        EXPECT_FLOAT_EQ(c.horizontal ? start.y : start.x, c.horizontal ? 9 : 7);  // the other axis stays
        // Longer than the 0.5 second transition, so the move has ended and its end event is in the
        // log.
        Run(0.6);
        const auto end = panel->anchoredPosition();
        EXPECT_FLOAT_EQ(c.horizontal ? end.x : end.y, c.to);
        EXPECT_EQ(water->Last(), c.move);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"LR start", "LR end", "RL start", "RL end", "UB start", "UB end",
                                                "BU start", "BU end"}));
}

TEST_F(WaterTest, RefusedAndRewrittenMoves) {
    water->MoveWater(Move::UpToBottom, true);
    water->MoveWater(Move::UpToBottom, true);  // the same move twice plays once
    EXPECT_EQ(events, (std::vector<std::string>{"UB start", "UB end"}));

    events.clear();
    water->MoveWater(Move::RightToLeft, true);
    water->MoveWater(Move::BottomToUp, true);  // refused after RightToLeft
    EXPECT_EQ(water->Last(), Move::RightToLeft);
    // The refused request did not replace the last move, so this one is still judged against
    // RightToLeft and is refused as well.
    water->MoveWater(Move::BottomToUp, true);
    EXPECT_EQ(events, (std::vector<std::string>{"RL start", "RL end"}));

    events.clear();
    water->MoveWater(Move::UpToBottom, true);
    water->MoveWater(Move::BottomToUp, true);
    water->MoveWater(Move::RightToLeft, true);  // refused after BottomToUp
    EXPECT_EQ(water->Last(), Move::BottomToUp);

    // After LeftToRight a rise becomes an immediate RightToLeft.
    water->MoveWater(Move::LeftToRight, true);
    events.clear();
    // x = 500 is neither end of a horizontal move. Reading 0 straight after the call, with no Run
    // between, shows that the rewritten move finished inside it although false was passed.
    panel->SetAnchoredPosition({500, 3});
    water->MoveWater(Move::BottomToUp, false);
    EXPECT_EQ(panel->anchoredPosition().x, 0);
    EXPECT_EQ(water->Last(), Move::RightToLeft);
    EXPECT_FALSE(water->IsMoving());
    EXPECT_EQ(events, (std::vector<std::string>{"RL start", "RL end"}));
}

TEST_F(WaterTest, ANewMoveCompletesTheRunningOneFirst) {
    water->MoveWater(Move::LeftToRight, false);
    Run(0.1);
    // The first move is only 0.1 of its 0.5 seconds in. Its end event must come before the new
    // start, and "RL end" is missing because that move is still running.
    water->MoveWater(Move::RightToLeft, false);
    EXPECT_EQ(events, (std::vector<std::string>{"LR start", "LR end", "RL start"}));
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, 1060);  // the running move reached its end, the new one starts there
}

TEST_F(WaterTest, MovesWhileThePauseHoldsTheGame) {
    // With game time stopped, the move still covers its whole way, -(1080 + 60) = -1140, in 0.6
    // seconds, so it does not depend on the time scale.
    engine::Time::SetTimeScale(0);
    water->MoveWater(Move::UpToBottom, false);
    Run(0.6);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, -1140);
}

TEST_F(WaterTest, NoneAndMissingEntriesDoNothing) {
    water->MoveWater(Move::None, false);
    // SetUp adds LeftToRight first, so begin() is that entry.
    water->transitions.erase(water->transitions.begin());  // no LeftToRight entry
    water->MoveWater(Move::LeftToRight, false);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(water->Last(), Move::None);
}

namespace {

// Runs the effect over a plain quad the way an image feeds it.
engine::ui::VertexHelper Quad(engine::Rect r, engine::Color c = engine::Color::White()) {
    engine::ui::VertexHelper vh;
    vh.AddGrid(r, c);
    return vh;
}

} // namespace

TEST_F(WaterTest, WaveImageCutsQuadsIntoCellsOnce) {
    using Quorrel::Frolix::General::Common::WaveImage;
    // Size and resolution go in, cell counts come out. A resolution of 0 on an axis still has to
    // give one cell there, as the last case shows.
    struct Case { float w, h; engine::Vec2 res; int nx, ny; };
    const Case cases[] = {
        {100, 100, {5, 5}, 5, 5},  // 20 x 20 cells
        {30, 100, {5, 5}, 2, 5},   // a narrow quad still gets two columns
        {10, 10, {5, 5}, 1, 1},    // at least one cell each way
        {100, 100, {0, 1}, 1, 1},
    };
    for (const auto& c : cases) {
        const auto cells = WaveImage::CellsFor(c.w, c.h, c.res);
        EXPECT_EQ(cells.x, c.nx) << c.w << "x" << c.h;
        EXPECT_EQ(cells.y, c.ny) << c.w << "x" << c.h;
    }

    auto* rt = UIFactory::Rect("Wave", Root(), UIFactory::Center, {0, 0}, {100, 100});
    auto* wave = rt->gameObject().AddComponent<WaveImage>();
    auto vh = Quad(rt->rect());
    wave->ModifyMesh(vh);
    // The default resolution cuts this square 5 x 5. Cells share no vertices, so there are 25 * 4
    // = 100 vertices and 25 * 6 = 150 indices.
    EXPECT_EQ(wave->CachedQuadCount(), 25);
    EXPECT_EQ(vh.currentVertCount(), 100);
    EXPECT_EQ(vh.currentIndexCount(), 150);
    // The first cell is the bottom-left one, 20 units square, with its uv blended.
    EXPECT_FLOAT_EQ(vh.vertices[0].position.x, -50);
    EXPECT_FLOAT_EQ(vh.vertices[0].position.y, -50);
    // Vertex 2 is the corner opposite vertex 0: -50 + 20 = -30 on both axes, and 20 of 100 units
    // gives a uv of 0.2.
    EXPECT_FLOAT_EQ(vh.vertices[2].position.x, -30);
    EXPECT_FLOAT_EQ(vh.vertices[2].position.y, -30);
    EXPECT_NEAR(vh.vertices[2].uv.x, 0.2f, 1e-5f);

    // A new colour reuses the cells; a new size cuts again.
    auto red = Quad(rt->rect(), {1, 0, 0, 1});
    wave->ModifyMesh(red);
    EXPECT_EQ(wave->SubdivisionCount(), 1);
    // Vertex 57 belongs to cell 14, well away from the first, so this shows the new colour
    // reaching reused cells.
    EXPECT_EQ(red.vertices[57].color.g, 0);
    // 30 x 100 is the narrow case from the table above: 2 x 5 = 10 cells.
    rt->SetSizeDelta({30, 100});
    auto narrow = Quad(rt->rect());
    wave->ModifyMesh(narrow);
    EXPECT_EQ(wave->SubdivisionCount(), 2);
    EXPECT_EQ(wave->CachedQuadCount(), 10);
}

TEST_F(WaterTest, TheBackdropSwitchReachesTheMenuWhenOneIsLoaded) {
    water->BackGroundActive(false);  // no menu: nothing happens
    auto* backdrop = engine::GameObject::Create("Backdrop");
    auto* menuGo = engine::GameObject::Create("Menu");
    menuGo->SetActive(false);  // never started: only its switch is wanted here
    auto* menu = menuGo->AddComponent<Quorrel::Frolix::Menu::MenuManager>();
    menu->backgrounds = {backdrop};
    // The menu is found even though its object is inactive.
    water->BackGroundActive(false);
    EXPECT_FALSE(backdrop->activeSelf());
    water->BackGroundActive(true);
    EXPECT_TRUE(backdrop->activeSelf());
}
