/*
 * Checks the transitions of single parts and the page show and hide built on them. The first
 * fixture makes a bare part and calls TransitionShow or TransitionHide on it directly, reading
 * position, alpha, active flag and state right after the call and again once the tween is over.
 * The second puts two parts with different timing on a Screen and checks that an animated hide
 * switches the page off only when its parts are done, and that a new call replaces the running
 * one.
 */
#include <vector>

#include "ScreensTestSupport.h"
#include "engine/tween/Tween.h"
#include "ui/Screen.h"
#include "ui/UIFactory.h"

using namespace screens_test;
using Quorrel::Frolix::UI::UIFactory;
using Quorrel::Frolix::UI::Screens::Screen;
using engine::Vec2;
using Type = Screen::TransitionInfo::Type;
using Dir = Screen::TransitionInfo::Move;
using State = Screen::Transition::State;

namespace {

// The Move ends are filled in whatever the kind, though only Move goes there: the table's other
// kinds rest at (0, 0). Linear easing makes the halfway point plain arithmetic.
Screen::TransitionInfo Info(Type kind, Dir dir = Dir::None, float duration = 0.5f) {
    Screen::TransitionInfo info;
    info.animationType = kind;
    info.animationMove = dir;
    info.animationDuration = duration;
    info.animationMoveFrom = {10, 20};
    info.animationMoveTo = {300, -40};
    info.animationEase = engine::Ease::Linear;
    return info;
}

void ExpectNear(Vec2 a, Vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 0.5f) << what;
    EXPECT_NEAR(a.y, b.y, 0.5f) << what;
}

class ScreenTransitionTest : public ScreensTest {
protected:
    // The size matters: a swipe travels the part's own width or height, here 400 or 200.
    Screen::Transition Part(Type show, Type hide, Dir showDir = Dir::None, Dir hideDir = Dir::None) {
        auto* rt = UIFactory::Rect("Part", Root(), UIFactory::Center, {0, 0}, {400, 200});
        return Screen::Transition(&rt->gameObject(), Info(show, showDir), Info(hide, hideDir));
    }
};

// One kind and direction go into both the show and the hide settings, so these rows cannot tell
// which of the two a hide reads; HideUsesTheShowKindWithTheHideSettings does.
struct TransitionCase {
    const char* name;
    Type kind;
    Dir dir;
    bool appearing;
    Vec2 start, end;         // anchored position right after the call and after the animation
    float startAlpha, endAlpha;
    bool activeAtStart, activeAtEnd;
    State endState;
};

} // namespace

// A swipe keeps its direction: Left comes in from +400 to 0 and leaves from 0 to -400; Up is +y,
// so it comes in from -200. Two rows stand apart: a swipe out without a direction has nowhere to
// go and leaves the part shown, and None out switches it off within the call.
TEST_F(ScreenTransitionTest, StartAndEndValuesPerKindAndDirection) {
    // A 400 x 200 part resting at (0, 0); Move goes (10, 20) -> (300, -40).
    const TransitionCase cases[] = {
        {"fade in", Type::Fade, Dir::None, true, {0, 0}, {0, 0}, 0, 1, true, true, State::Shown},
        {"fade out", Type::Fade, Dir::None, false, {0, 0}, {0, 0}, 1, 0, true, false, State::Hidden},
        {"swipe left in", Type::Swipe, Dir::Left, true, {400, 0}, {0, 0}, 1, 1, true, true, State::Shown},
        {"swipe left out", Type::Swipe, Dir::Left, false, {0, 0}, {-400, 0}, 1, 1, true, false, State::Hidden},
        {"swipe right in", Type::Swipe, Dir::Right, true, {-400, 0}, {0, 0}, 1, 1, true, true, State::Shown},
        {"swipe right out", Type::Swipe, Dir::Right, false, {0, 0}, {400, 0}, 1, 1, true, false, State::Hidden},
        {"swipe up in", Type::Swipe, Dir::Up, true, {0, -200}, {0, 0}, 1, 1, true, true, State::Shown},
        {"swipe up out", Type::Swipe, Dir::Up, false, {0, 0}, {0, 200}, 1, 1, true, false, State::Hidden},
        {"swipe down in", Type::Swipe, Dir::Down, true, {0, 200}, {0, 0}, 1, 1, true, true, State::Shown},
        {"swipe down out", Type::Swipe, Dir::Down, false, {0, 0}, {0, -200}, 1, 1, true, false, State::Hidden},
        {"swipe none in", Type::Swipe, Dir::None, true, {0, 0}, {0, 0}, 1, 1, true, true, State::Shown},
        {"swipe none out stays visible", Type::Swipe, Dir::None, false, {0, 0}, {0, 0}, 1, 1, true, true, State::Shown},
        {"move in", Type::Move, Dir::None, true, {10, 20}, {300, -40}, 1, 1, true, true, State::Shown},
        {"move out", Type::Move, Dir::None, false, {10, 20}, {300, -40}, 1, 1, true, false, State::Hidden},
        {"none in", Type::None, Dir::None, true, {0, 0}, {0, 0}, 1, 1, true, true, State::Shown},
        {"none out is at once", Type::None, Dir::None, false, {0, 0}, {0, 0}, 1, 1, false, false, State::Hidden},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = Part(c.kind, c.kind, c.dir, c.dir);
        auto tween = c.appearing ? Screen::TransitionShow(part) : Screen::TransitionHide(part);
        EXPECT_TRUE(tween.IsActive());
        // No frame has run yet: the call itself puts the part at its start, so no frame draws it
        // at its old place.
        ExpectNear(part.Rect()->anchoredPosition(), c.start, "start");
        EXPECT_NEAR(part.Group()->alpha, c.startAlpha, 1e-4f);
        EXPECT_EQ(part.go->activeSelf(), c.activeAtStart);
        Run(0.25);
        if (c.kind == Type::Swipe && c.dir != Dir::None) {
            // Halfway, linear: the one coordinate is between its ends.
            const Vec2 mid = (c.start + c.end) * 0.5f;
            // Run(0.25) is 15 of the tween's 30 frames, so "swipe left in" should be near (400 +
            // 0) / 2 = 200. One frame moves it 400 / 30, about 13 units, and the tolerance of 20
            // allows for being one frame off.
            EXPECT_NEAR(part.Rect()->anchoredPosition().x, mid.x, 20.f);
            EXPECT_NEAR(part.Rect()->anchoredPosition().y, mid.y, 20.f);
        }
        Run(0.4);
        ExpectNear(part.Rect()->anchoredPosition(), c.end, "end");
        EXPECT_NEAR(part.Group()->alpha, c.endAlpha, 1e-4f);
        EXPECT_EQ(part.go->activeSelf(), c.activeAtEnd);
        EXPECT_EQ(part.state(), c.endState);
    }
}

TEST_F(ScreenTransitionTest, HideUsesTheShowKindWithTheHideSettings) {
    // Swipe to show, Fade declared for hiding: it leaves by swiping right, and the fade rule
    // still switches its group.
    auto part = Part(Type::Swipe, Type::Fade, Dir::Left, Dir::Right);
    Screen::TransitionHide(part);
    // Right after the call the group still takes input; the fade rule's changes are checked after
    // the end.
    EXPECT_TRUE(part.Group()->interactable);
    Run(0.6);
    ExpectNear(part.Rect()->anchoredPosition(), {400, 0}, "swiped right");
    EXPECT_EQ(part.Group()->alpha, 0);
    EXPECT_FALSE(part.Group()->blocksRaycasts);
    EXPECT_FALSE(part.go->activeSelf());

    // Shown with None: the hide settings' Swipe does not matter, it goes at once.
    auto still = Part(Type::None, Type::Swipe, Dir::None, Dir::Left);
    Screen::TransitionHide(still);
    EXPECT_FALSE(still.go->activeSelf());
    EXPECT_EQ(still.state(), State::Hidden);
}

TEST_F(ScreenTransitionTest, HidingAHiddenPartShowsItForTheLengthOfTheHide) {
    auto part = Part(Type::Fade, Type::Fade);
    Screen::SetVisibility(part, false);
    EXPECT_FALSE(part.go->activeSelf());
    Screen::TransitionHide(part);
    // A hide begins by switching the part on and marking it Shown, so even a hidden part appears
    // for 0.5 s: still on after 18 frames, off after 36.
    EXPECT_TRUE(part.go->activeSelf());
    EXPECT_EQ(part.state(), State::Shown);
    Run(0.3);
    EXPECT_TRUE(part.go->activeSelf());
    Run(0.3);
    EXPECT_FALSE(part.go->activeSelf());
}

TEST_F(ScreenTransitionTest, AShowKillsTheRunningHideAndStartsFromItsOwnStart) {
    auto part = Part(Type::Swipe, Type::Swipe, Dir::Up, Dir::Up);
    Screen::TransitionHide(part);
    Run(0.25);
    // Halfway through the hide, near y = 100 of 200. The show then begins at its own -200 and not
    // from here.
    EXPECT_GT(part.Rect()->anchoredPosition().y, 50);
    Screen::TransitionShow(part);
    ExpectNear(part.Rect()->anchoredPosition(), {0, -200}, "show start");
    Run(0.6);
    // The hide's end would have parked it at +200 and switched it off.
    ExpectNear(part.Rect()->anchoredPosition(), {0, 0}, "show end");
    EXPECT_TRUE(part.go->activeSelf());
    EXPECT_EQ(part.state(), State::Shown);
}

TEST_F(ScreenTransitionTest, PartsAnimateWhileTheGameIsPaused) {
    // Scale 0 stops scaled time, so the parts can only finish by running on unscaled time.
    engine::Time::SetTimeScale(0);
    auto part = Part(Type::Fade, Type::Fade);
    Screen::TransitionShow(part);
    Run(0.6);
    EXPECT_EQ(part.Group()->alpha, 1);
    Screen::TransitionHide(part);
    Run(0.6);
    EXPECT_FALSE(part.go->activeSelf());
}

namespace {

class ScreenPageTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        auto* rt = UIFactory::Stretch("Screen", Root());
        screen = rt->gameObject().AddComponent<Screen>();
        screen->id = "page";
        auto* a = UIFactory::Rect("A", rt, UIFactory::Center, {0, 0}, {300, 300});
        auto* b = UIFactory::Rect("B", rt, UIFactory::Center, {0, 0}, {300, 300});
        screen->transitions.emplace_back(&a->gameObject(), Info(Type::Fade), Info(Type::Fade));
        auto delayed = Info(Type::Move, Dir::None, 0.3f);
        // A delay of 0.2 s and 0.3 s of motion end at 0.5 s, together with A's fade, though B sets
        // off later.
        delayed.animationDelay = 0.2f;
        screen->transitions.emplace_back(&b->gameObject(), delayed, delayed);
    }
    Screen* screen = nullptr;
};

} // namespace

TEST_F(ScreenPageTest, AnimatedHideSwitchesTheScreenOffOnlyAtItsEnd) {
    screen->Show(true);
    EXPECT_EQ(screen->transitions[0].state(), State::Shown);
    screen->Hide(false);
    // After 24 frames both parts are still on their way, so the page has to stay on; after 42 in
    // all they are done.
    Run(0.4);
    EXPECT_TRUE(screen->gameObject().activeSelf());
    Run(0.3);
    EXPECT_FALSE(screen->gameObject().activeSelf());
    EXPECT_EQ(screen->transitions[0].state(), State::Hidden);
    EXPECT_EQ(screen->transitions[1].state(), State::Hidden);
}

TEST_F(ScreenPageTest, ShowBeforeTheHideEndsKeepsTheScreenOn) {
    screen->Show(true);
    screen->Hide(false);
    // The hide is 0.2 s in. The show has to drop its pending switch-off, or the page would go off
    // during Run(1.0).
    Run(0.2);
    screen->Show(false);
    Run(1.0);
    EXPECT_TRUE(screen->gameObject().activeSelf());
    EXPECT_EQ(screen->transitions[0].state(), State::Shown);
    EXPECT_EQ(screen->transitions[1].state(), State::Shown);
    EXPECT_FALSE(screen->IsHiding());
}

TEST_F(ScreenPageTest, ImmediateHideAndShow) {
    screen->Show(false);
    // B's show is still waiting out its delay here; it has to be killed too, or B would come back
    // 0.2 s later.
    screen->Hide(true);
    EXPECT_FALSE(screen->gameObject().activeSelf());
    EXPECT_FALSE(screen->transitions[0].go->activeSelf());
    Run(0.6);  // the killed show does not bring anything back
    EXPECT_FALSE(screen->transitions[1].go->activeSelf());
    screen->Show(true);
    EXPECT_TRUE(screen->gameObject().activeSelf());
    EXPECT_EQ(screen->transitions[0].canvasGroup->alpha, 1);
}

TEST_F(ScreenPageTest, SafeAreaFitsTheHorizontalExtentOnly) {
    // The insets are 96 on the left and 48 on the right, so the anchors go to 96 / 1920 = 0.05 and
    // 1872 / 1920 = 0.975. The offset 40 and the height 1000 must have no effect.
    engine::ui::Canvas::SetSafeArea({96, 40, 1920 - 96 - 48, 1000});
    screen->useSafeArea = true;
    auto* rt = screen->gameObject().transformAs<engine::ui::RectTransform>();
    rt->SetAnchoredPosition({33, 44});
    rt->SetScale({2, 2});
    screen->Initialize();
    EXPECT_NEAR(rt->anchorMin().x, 96.f / 1920, 1e-5f);
    EXPECT_NEAR(rt->anchorMax().x, (1920.f - 48) / 1920, 1e-5f);
    EXPECT_EQ(rt->anchorMin().y, 0);
    EXPECT_EQ(rt->anchorMax().y, 1);
    ExpectNear(rt->anchoredPosition(), {0, 0}, "reset");
    ExpectNear(rt->sizeDelta(), {0, 0}, "size");
    ExpectNear(rt->scale(), {1, 1}, "scale");

    // With listed children only those are fitted.
    auto* child = screen->transitions[0].Rect();
    screen->childSafeArea = {child};
    // Back to the full extent, so that a second fit of the screen itself would show.
    rt->SetAnchors({0, 0}, {1, 1});
    screen->Initialize();
    EXPECT_EQ(rt->anchorMin().x, 0);
    EXPECT_NEAR(child->anchorMin().x, 96.f / 1920, 1e-5f);
}
