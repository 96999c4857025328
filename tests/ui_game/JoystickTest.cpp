// A seat's joystick under real pointer events: every style's event sequence, the drag vector,
// the finger it follows, re-styling mid-press, focus coming back and several fingers at once.
#include <cmath>
#include <string>
#include <vector>

#include "UiGameTest.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "ui/game/Joystick.h"
#include "ui/game/ScreenGame.h"

using namespace uigame;
using Quorrel::Frolix::UI::Joystick;
using Quorrel::Frolix::UI::Screens::ScreenGame;
using JoystickType = Quorrel::Frolix::General::Enums::JoystickType;
using Players = Quorrel::Frolix::General::Enums::Players;

namespace {

using Log = std::vector<std::string>;

// Both anchors are the same point, which makes the size delta the plain size. The position is set
// last, when the anchors and pivot it is measured from are in place.
ui::RectTransform* MakeRect(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
    auto* rt = GameObject::CreateWith<ui::RectTransform>(name, parent)->transformAs<ui::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

class JoystickTest : public UiGameTest {
protected:
    void SetUp() override {
        UiGameTest::SetUp();
        stick = Make(Root(), log);
    }

    // A joystick in the lower left corner: its area covers x 0..720 and y 580..1080 on screen;
    // its ring rests with its centre at (250, 760).
    static Joystick* Make(Transform* parent, Log& into, const std::string& tag = "") {
        auto* area = MakeRect("Area", parent, {0, 0}, {0, 0}, {0, 0}, {720, 500});
        auto* side = area->gameObject().AddComponent<ui::InvisibleGraphic>();
        auto* j = area->gameObject().AddComponent<Joystick>();
        j->sideRT = area;
        j->side = side;
        j->containerPosition = {100, 170};
        // The pivot is the lower left corner, so the centre lies half the ring's size further in:
        // 100 + 150 = 250 across and 170 + 150 = 320 up, which is 1080 - 320 = 760 on screen.
        j->containerRT = MakeRect("Base", area, {0, 0}, {0, 0}, j->containerPosition, {300, 300});
        j->container = j->containerRT->gameObject().AddComponent<ui::Image>();
        j->stickRT = MakeRect("Knob", j->containerRT.Get(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {140, 140});
        j->stick = j->stickRT->gameObject().AddComponent<ui::Image>();
        j->iconRT = MakeRect("Icon", j->stickRT.Get(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {110, 110});
        j->icon = j->iconRT->gameObject().AddComponent<ui::Image>();
        // The pictures take no touches, so a press anywhere in the area lands on the side graphic,
        // even right on the knob.
        for (auto* g : {j->container.Get(), j->stick.Get(), j->icon.Get()}) g->raycastTarget = false;
        Record(*j, into, tag);
        return j;
    }

    static void Record(Joystick& j, Log& into, const std::string& tag) {
        // The handlers keep this pointer, so the log has to outlive the joystick's subscriptions.
        // The tag is copied into each handler.
        Log* log = &into;
        j.OnDownEvent.Subscribe([log, tag] { log->push_back(tag + "down"); });
        j.OnDragEvent.Subscribe([log, tag](Vec2) {
            // Repeated drags fold into one entry: how many depends on the frames, not the rule.
            if (log->empty() || log->back() != tag + "drag") log->push_back(tag + "drag");
        });
        j.OnUpEvent.Subscribe([log, tag] { log->push_back(tag + "up"); });
        j.OnClickEvent.Subscribe([log, tag] { log->push_back(tag + "click"); });
    }

    Vec2 Anchored(const ui::RectTransform* rt) const { return rt->anchoredPosition(); }
    Vec2 BaseCentreOnScreen() const {
        // Adds half of the 300 wide ring to its lower left corner, then flips y because screen y
        // runs down. At rest this gives (250, 760), the same point as rest.
        const Vec2 a = stick->containerRT->anchoredPosition() + Vec2{150, 150};
        return {a.x, 1080 - a.y};
    }

    Log log;
    Joystick* stick = nullptr;
    const Vec2 rest{250, 760};
};

// One gesture on one style, with the whole log it should leave behind.
struct GestureCase {
    JoystickType type;
    bool drag;  // moves beyond the drag threshold before lifting
    Log expected;
};

TEST_F(JoystickTest, EachStyleReportsItsEventsForATapAndADrag) {
    // Two rules combine here: the style decides whether a drag is reported, and having dragged
    // decides whether the lift counts as a click. None leaves an empty log, because its area takes
    // no touches.
    const GestureCase cases[] = {
        {JoystickType::Drag, false, {"down", "up", "click"}},
        {JoystickType::Swipe, false, {"down", "up", "click"}},
        {JoystickType::Click, false, {"down", "up", "click"}},
        {JoystickType::Press, false, {"down", "up", "click"}},
        {JoystickType::None, false, {}},
        {JoystickType::Drag, true, {"down", "drag", "up"}},
        {JoystickType::Swipe, true, {"down", "drag", "up"}},
        // A dragged button reports no drag and, since it was dragged, no click.
        {JoystickType::Click, true, {"down", "up"}},
        {JoystickType::Press, true, {"down", "up"}},
        {JoystickType::None, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << (c.drag ? " drag" : " tap"));
        log.clear();
        // The same joystick is used throughout, and setting the style raises no event of its own.
        // The log therefore holds just the gesture that follows.
        stick->SetType(c.type);
        Down(1, rest);
        Frame();
        if (c.drag) {
            Move(1, rest + Vec2{40, 0});
            Frame();
            Move(1, rest + Vec2{80, -30});
            Frame();
        }
        Up(1, c.drag ? rest + Vec2{80, -30} : rest);
        Frame();
        EXPECT_EQ(log, c.expected);
        // Holds for None as well, where no finger was followed in the first place.
        EXPECT_EQ(stick->ActivePointerId(), -1);
    }
}

TEST_F(JoystickTest, TheRingJumpsUnderTheFingerAndTheVectorStaysInTheUnitCircle) {
    stick->SetType(JoystickType::Drag);
    // (9, 9) lies outside the unit circle, so it cannot be mistaken for a reported vector.
    Vec2 last{9, 9};
    stick->OnDragEvent.Subscribe([&](Vec2 v) { last = v; });
    // Inside the touch area but well away from the resting centre at (250, 760), so the jump of
    // the ring can be seen.
    const Vec2 press{500, 700};
    Down(1, press);
    Frame();
    EXPECT_NEAR(BaseCentreOnScreen().x, press.x, 0.01f);
    EXPECT_NEAR(BaseCentreOnScreen().y, press.y, 0.01f);

    // On the right edge of the ring, level with its centre.
    Move(1, press + Vec2{150, 0});
    Frame();
    // The vector is the finger's distance from the ring's centre over half the ring's size: 150 /
    // 150 = 1.
    EXPECT_NEAR(last.x, 1, 1e-4f);
    EXPECT_NEAR(last.y, 0, 1e-4f);
    EXPECT_NEAR(Anchored(stick->stickRT.Get()).x, 100, 0.01f);  // a third of the ring's size

    // Half way up (screen y runs down, the vector's y up).
    Move(1, press + Vec2{0, -75});
    Frame();
    EXPECT_NEAR(last.x, 0, 1e-4f);
    // 75 pixels up the screen over 150 is 0.5, with the sign turned.
    EXPECT_NEAR(last.y, 0.5f, 1e-4f);

    // Far outside the ring the vector keeps length 1.
    Move(1, press + Vec2{-900, 900});
    Frame();
    EXPECT_NEAR(std::hypot(last.x, last.y), 1, 1e-4f);
    // The finger is as far left as it is down, so the direction (-1, -1) is scaled to length 1,
    // giving -0.7071 on each axis.
    EXPECT_NEAR(last.x, -std::sqrt(0.5f), 1e-4f);

    Up(1, press + Vec2{-900, 900});
    Frame();
    // Lifting a Drag finger sends both the ring and the knob home, unlike Swipe below.
    EXPECT_EQ(Anchored(stick->containerRT.Get()), stick->containerPosition);
    EXPECT_EQ(Anchored(stick->stickRT.Get()), Vec2(0, 0));
}

TEST_F(JoystickTest, ASwipeKnobStaysDisplacedUntilSomethingMovesIt) {
    stick->SetType(JoystickType::Swipe);
    Down(1, rest);
    Frame();
    Move(1, rest + Vec2{150, 0});
    Frame();
    Up(1, rest + Vec2{150, 0});
    Frame();
    EXPECT_EQ(Anchored(stick->containerRT.Get()), stick->containerPosition);
    // After a swipe only the ring goes home; the knob keeps the 100 pixels it was pushed out, a
    // third of the ring's 300.
    EXPECT_NEAR(Anchored(stick->stickRT.Get()).x, 100, 0.01f);

    // The next lift of another style brings it back.
    stick->SetType(JoystickType::Drag);
    // Setting a style does not move the knob, so it is still out here. The tap's lift brings it
    // back.
    EXPECT_NEAR(Anchored(stick->stickRT.Get()).x, 100, 0.01f);
    Tap(1, rest);
    EXPECT_EQ(Anchored(stick->stickRT.Get()), Vec2(0, 0));
}

TEST_F(JoystickTest, ASecondFingerInTheSameAreaIsIgnoredForItsWholeTouch) {
    stick->SetType(JoystickType::Drag);
    Down(1, rest);
    Frame();
    // (450, 760) is inside the same area, so the touch does reach this joystick. It is turned away
    // because finger 1 is already being followed.
    Down(2, rest + Vec2{200, 0});
    Frame();
    Move(2, rest + Vec2{300, 0});
    Frame();
    EXPECT_EQ(log, (Log{"down"}));
    EXPECT_EQ(stick->ActivePointerId(), 1);

    Up(1, rest);
    Frame();
    // What the second finger did does not count as a drag of the first, which still gets its
    // click.
    EXPECT_EQ(log, (Log{"down", "up", "click"}));
    // The second finger is still down but was never followed, so it stays ignored.
    Move(2, rest + Vec2{350, 50});
    Frame();
    Up(2, rest + Vec2{350, 50});
    Frame();
    EXPECT_EQ(log, (Log{"down", "up", "click"}));
}

TEST_F(JoystickTest, SettingTheStyleWhileAFingerIsHeldForgetsItWithoutAnUp) {
    stick->SetType(JoystickType::Drag);
    // A press 100 pixels right of the resting centre moves the ring, so there is a displacement
    // for the change of style to undo.
    Down(1, rest + Vec2{100, 0});
    Frame();
    EXPECT_NE(Anchored(stick->containerRT.Get()), stick->containerPosition);
    // The change drops the finger and sends the ring home without raising an up. Code that waits
    // for an up after a down does not get one in this case.
    stick->SetType(JoystickType::Click);
    EXPECT_EQ(stick->ActivePointerId(), -1);
    EXPECT_EQ(Anchored(stick->containerRT.Get()), stick->containerPosition);
    EXPECT_EQ(stick->stickRT->sizeDelta(), Vec2(180, 180));
    // Finger 1 is still on the screen, but its move and its lift no longer reach the handlers
    // until it presses anew.
    Move(1, rest + Vec2{200, 0});
    Frame();
    Up(1, rest + Vec2{200, 0});
    Frame();
    EXPECT_EQ(log, (Log{"down"}));
    // A new touch is followed again.
    Tap(1, rest);
    EXPECT_EQ(log, (Log{"down", "down", "up", "click"}));
}

TEST_F(JoystickTest, StylesSetTheLookAndNoneStopsTheTouches) {
    struct Case {
        JoystickType type;
        bool touches;
        float baseAlpha, stickAlpha;
        Vec2 knob;
    };
    // None has to come last: it leaves the knob's size alone, so its expected 180 is what Press
    // set just before it.
    const Case cases[] = {
        {JoystickType::Drag, true, 0.2f, 1, {140, 140}},
        {JoystickType::Swipe, true, 0.2f, 1, {140, 140}},
        {JoystickType::Click, true, 0, 1, {180, 180}},
        {JoystickType::Press, true, 0, 1, {180, 180}},
        {JoystickType::None, false, 0, 0, {180, 180}},  // None keeps the sizes it had
    };
    // An uncommon colour with full alpha, so that a style replacing the whole colour would show up
    // in the red channel.
    stick->container->color = Color{0.1f, 0.2f, 0.3f, 1};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        stick->SetType(c.type);
        EXPECT_EQ(stick->Type(), c.type);
        EXPECT_EQ(stick->side->raycastTarget, c.touches);
        EXPECT_FLOAT_EQ(stick->container->color.a, c.baseAlpha);
        EXPECT_FLOAT_EQ(stick->container->color.r, 0.1f);  // only the alpha changes
        EXPECT_FLOAT_EQ(stick->stick->color.a, c.stickAlpha);
        EXPECT_FLOAT_EQ(stick->icon->color.a, c.stickAlpha);
        EXPECT_EQ(stick->stickRT->sizeDelta(), c.knob);
    }
    // The last style set was None, so this tap goes unnoticed. The empty log also shows that none
    // of the style changes above raised an event.
    Tap(1, rest);
    EXPECT_TRUE(log.empty());
}

TEST_F(JoystickTest, FocusComingBackReleasesAHeldFinger) {
    stick->SetType(JoystickType::Click);
    Down(1, rest);
    Frame();
    // Losing focus changes nothing; the held finger is let go when focus returns. That release
    // follows the rules of a real lift, so an undragged finger gets its click too.
    World::SendApplicationFocus(false);
    EXPECT_EQ(log, (Log{"down"}));
    World::SendApplicationFocus(true);
    EXPECT_EQ(log, (Log{"down", "up", "click"}));
    EXPECT_EQ(stick->ActivePointerId(), -1);
    // The real release that follows is not reported again.
    Up(1, rest);
    Frame();
    EXPECT_EQ(log, (Log{"down", "up", "click"}));

    // A dragged finger gets its up but no click.
    stick->SetType(JoystickType::Drag);
    log.clear();
    Down(1, rest);
    Frame();
    Move(1, rest + Vec2{60, 0});
    Frame();
    // Sent without a loss of focus before it: the return alone is enough to release the finger.
    World::SendApplicationFocus(true);
    EXPECT_EQ(log, (Log{"down", "drag", "up"}));
}

TEST_F(JoystickTest, ClearDropsTheHandlersAndEnablingResetsThePose) {
    stick->SetType(JoystickType::Drag);
    Down(1, rest + Vec2{100, 50});
    Frame();
    // Clear removes the recording handlers along with the others and forgets the finger. The log
    // therefore stays at its single "down" through the lift and the tap that follow.
    stick->Clear();
    EXPECT_EQ(stick->ActivePointerId(), -1);
    EXPECT_NE(Anchored(stick->containerRT.Get()), stick->containerPosition);  // Clear moves nothing
    Up(1, rest);
    Frame();
    Tap(1, rest);
    EXPECT_EQ(log, (Log{"down"}));

    // The tap above has sent the ring home, so it is pushed out again to give enabling something
    // to reset.
    Down(1, rest + Vec2{100, 50});
    Frame();
    // Switching the object off and on both forgets the held finger and puts the ring back, whereas
    // Clear only does the first.
    stick->gameObject().SetActive(false);
    stick->gameObject().SetActive(true);
    EXPECT_EQ(stick->ActivePointerId(), -1);
    EXPECT_EQ(Anchored(stick->containerRT.Get()), stick->containerPosition);
}

// The real in-game layer: four people each hold their own joystick at once.
class FourSeatsTest : public UiGameTest {};

TEST_F(FourSeatsTest, FourFingersOnFourJoysticksAtOnce) {
    auto* go = ScreenGame::Build(Root());
    auto* screen = go->GetComponent<ScreenGame>();
    screen->Initialize();
    screen->Hide(true);
    screen->Show(true);
    struct Seat {
        Players player;
        Vec2 press;  // screen point inside the seat's corner
        Vec2 towards;
        int finger;
    };
    // Each seat is pushed along a different direction, so a vector delivered to the wrong joystick
    // would not match. Screen y runs down, so Green's (0, -120) is a push upwards.
    const Seat seats[] = {
        {Players::Blue, {1600, 800}, {120, 0}, 1},
        {Players::Green, {300, 800}, {0, -120}, 2},
        {Players::Red, {300, 250}, {-120, 0}, 3},
        {Players::Pink, {1600, 250}, {0, 120}, 4},
    };
    // Sized up front because the handlers keep pointers to the elements; letting the vectors grow
    // later could move them and leave those pointers dangling.
    std::vector<Log> logs(4);
    std::vector<Vec2> vectors(4);
    for (int i = 0; i < 4; ++i) {
        auto* data = screen->DataOf(seats[i].player);
        ASSERT_NE(data, nullptr);
        Joystick* j = data->joystick.Get();
        j->SetType(JoystickType::Drag);
        ScreenGame::SetVisibility(data->joystickTransition, true);
        Log* log = &logs[std::size_t(i)];
        Vec2* v = &vectors[std::size_t(i)];
        j->OnDownEvent.Subscribe([log] { log->push_back("down"); });
        j->OnDragEvent.Subscribe([v](Vec2 d) { *v = d; });
        j->OnUpEvent.Subscribe([log] { log->push_back("up"); });
        j->OnClickEvent.Subscribe([log] { log->push_back("click"); });
    }
    // The four presses are injected before a single frame, so they arrive together.
    for (const auto& s : seats) Down(s.finger, s.press);
    Frame();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(logs[std::size_t(i)], (Log{"down"})) << i;
        // Each joystick follows the finger that landed in its own corner, whatever the others do.
        EXPECT_EQ(screen->DataOf(seats[i].player)->joystick->ActivePointerId(), seats[i].finger);
    }
    for (const auto& s : seats) Move(s.finger, s.press + s.towards);
    Frame();
    for (int i = 0; i < 4; ++i) {
        // Half the ring's size is 150 and y is turned: Blue's (120, 0) becomes (0.8, 0) and
        // Green's (0, -120) becomes (0, 0.8).
        const Vec2 want = Vec2{seats[i].towards.x, -seats[i].towards.y} / 150.f;
        EXPECT_NEAR(vectors[std::size_t(i)].x, want.x, 1e-3f) << i;
        EXPECT_NEAR(vectors[std::size_t(i)].y, want.y, 1e-3f) << i;
    }
    // Lifting two fingers leaves the other two steering.
    Up(2, seats[1].press);
    Up(4, seats[3].press);
    Frame();
    // No click follows, because these fingers were dragged before they were lifted.
    EXPECT_EQ(logs[1], (Log{"down", "up"}));
    EXPECT_EQ(logs[3], (Log{"down", "up"}));
    EXPECT_EQ(logs[0], (Log{"down"}));
    // A move of 150 pixels from the press is the ring's full reach, so Blue reads 1 upwards and
    // Red 1 to the right.
    Move(1, seats[0].press + Vec2{0, -150});
    Move(3, seats[2].press + Vec2{150, 0});
    Frame();
    EXPECT_NEAR(vectors[0].y, 1, 1e-3f);
    EXPECT_NEAR(vectors[2].x, 1, 1e-3f);
    // Lifting at the very point of the press still gives no click: what counts is that the finger
    // was dragged, not where it ends up.
    Up(1, seats[0].press);
    Up(3, seats[2].press);
    Frame();
    EXPECT_EQ(logs[0], (Log{"down", "up"}));
    EXPECT_EQ(logs[2], (Log{"down", "up"}));
}

} // namespace
