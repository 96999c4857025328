// The pointing hand: where a tap starts and ends, when its callback runs, how it pauses with
// the game, and that a tap never outlives its level nor stalls a bot's turn.
#include <cmath>
#include <limits>

#include "UiGameTest.h"
#include "ui/game/Hand.h"

using namespace uigame;
using Quorrel::Frolix::UI::Hand;
using Players = Quorrel::Frolix::General::Enums::Players;

namespace {

class HandTest : public UiGameTest {
protected:
    void SetUp() override {
        UiGameTest::SetUp();
        // The hand lives in a full-screen body, as under the screen manager.
        auto* body = GameObject::CreateWith<ui::RectTransform>("Body", Root());
        bodyRT = body->transformAs<ui::RectTransform>();
        // Anchors in opposite corners with no extra size make the body as large as its parent,
        // which puts its centre at the screen's centre.
        bodyRT->SetAnchors({0, 0}, {1, 1});
        bodyRT->SetSizeDelta({0, 0});
        // An orthographic size of 5 shows 10 world units over 1080 pixels, which is where the 108
        // pixels per unit in the tests come from.
        camera = MakeCamera({0, 0}, 5);
        hand = Hand::Build(bodyRT)->GetComponent<Hand>();
    }
    // Where the fingertip is, in the body's space (origin at the screen centre, y up).
    Vec2 Tip() const {
        auto* rt = hand->MainRT();
        rt->anchoredPosition();
        return rt->localPosition().xy();
    }
    bool Shown() const { return hand->gameObject().activeSelf(); }

    ui::RectTransform* bodyRT = nullptr;
    Camera* camera = nullptr;
    Hand* hand = nullptr;
};

TEST_F(HandTest, ItWakesHidden) {
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(hand->Duration(), 0.35f);
}

TEST_F(HandTest, ABlueTapStartsAtTheSeatsCornerAndPressesAfterThreeHundredFiftyMilliseconds) {
    int calls = 0;
    // World (1, 1) is 108 pixels right of and above the centre on this camera.
    hand->PlayerClick(Vec2{1, 1}, Players::Blue, [&] { ++calls; });
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(hand->MainRT()->rotation(), 45);
    // The hand starts 50 pixels right of and 50 below its target, at (158, 58).
    EXPECT_NEAR(Tip().x, 108 + 50, 1e-2f);
    EXPECT_NEAR(Tip().y, 108 - 50, 1e-2f);

    // The move to the target is over by 0.30, but the press is not due until 0.35.
    Run(0.30);
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(Tip().x, 108, 1e-2f);  // resting on the target
    EXPECT_NEAR(hand->HandRT()->localScale().y, 0.9f, 1e-3f);
    // 0.37 in total, just past the press.
    Run(0.07);
    EXPECT_EQ(calls, 1);
    // By 0.67 the hand has gone back and hidden itself, without a second call.
    Run(0.3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Shown());
    EXPECT_NEAR(Tip().x, 158, 1e-2f);  // back where it came from
    EXPECT_FALSE(hand->IsTapping());
}

TEST_F(HandTest, EachSeatComesFromItsOwnCorner) {
    struct Case {
        Players player;
        float rotation;
        Vec2 offset;
    };
    // Offsets have y up, so Blue comes from the lower right, Green from the lower left, Red from
    // the upper left and Pink from the upper right. The picture turns to match.
    const Case cases[] = {
        {Players::Blue, 45, {50, -50}},
        {Players::Green, 315, {-50, -50}},
        {Players::Red, 225, {-50, 50}},
        {Players::Pink, 135, {50, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.player));
        // No time passes inside this loop, so the tap of the previous seat is still running and
        // has to be ended first.
        hand->Stop();
        hand->PlayerClick(Vec2{0, 0}, c.player, nullptr);
        EXPECT_FLOAT_EQ(hand->MainRT()->rotation(), c.rotation);
        EXPECT_NEAR(Tip().x, c.offset.x, 1e-2f);
        EXPECT_NEAR(Tip().y, c.offset.y, 1e-2f);
    }
}

TEST_F(HandTest, TheSeatFormTapsTheSeatsPointAndAnUnknownSeatTheCentre) {
    hand->PlayerClick(Players::Red, nullptr);
    Run(0.3);
    // Red's point is a quarter in from the upper left corner.
    EXPECT_NEAR(Tip().x, -480, 1e-2f);
    // In body space the corner is (-960, 540), and a quarter in gives -960 + 480 = -480 and 540 -
    // 270 = 270.
    EXPECT_NEAR(Tip().y, 270, 1e-2f);
    hand->Stop();
    // 10 belongs to no seat, so finding it unchanged shows that an unknown seat does not turn the
    // hand. The tip is then at the centre at once, with no corner to come from.
    hand->MainRT()->SetRotation(10);
    hand->PlayerClick(static_cast<Players>(7), nullptr);
    EXPECT_FLOAT_EQ(hand->MainRT()->rotation(), 10);
    EXPECT_NEAR(Tip().x, 0, 1e-2f);
    EXPECT_NEAR(Tip().y, 0, 1e-2f);
}

TEST_F(HandTest, TheGamesPauseFreezesItAndPauseHidesAndResumesIt) {
    int calls = 0;
    hand->PlayerClick(Vec2{0, 0}, Players::Green, [&] { ++calls; });
    Run(0.1);
    const Vec2 before = Tip();
    Time::SetTimeScale(0);
    Run(1);
    EXPECT_EQ(Tip(), before);
    EXPECT_EQ(calls, 0);

    hand->Pause(true);
    EXPECT_FALSE(Shown());
    hand->Pause(true);  // asked twice: still one pause
    Time::SetTimeScale(1);
    // Game time runs again here, so it is the hand's own pause alone that holds the tap back.
    Run(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tip(), before);

    hand->Pause(false);
    EXPECT_TRUE(Shown());
    hand->Pause(false);  // a second resume changes nothing
    // The tap had run 0.1 seconds before the pause, so 0.3 more passes the press at 0.35. A tap
    // restarted by the resume would not have pressed yet.
    Run(0.3);
    EXPECT_EQ(calls, 1);
    Run(0.3);
    EXPECT_FALSE(Shown());
}

TEST_F(HandTest, PauseWithoutATapDoesNothing) {
    // With no tap running the request is not remembered; otherwise the next tap would start hidden
    // and wait for a resume.
    hand->Pause(true);
    EXPECT_FALSE(hand->IsPaused());
    int calls = 0;
    hand->PlayerClick(Vec2{0, 0}, Players::Blue, [&] { ++calls; });
    EXPECT_TRUE(Shown());
    Run(0.4);
    EXPECT_EQ(calls, 1);
}

TEST_F(HandTest, ATapOfADestroyedLevelStopsAndNeverCallsBack) {
    auto* level = GameObject::Create("Level");
    int calls = 0;
    // The last argument ties the tap to the level object: once that is destroyed, the callback
    // must not run.
    hand->PlayerClick(Vec2{0, 0}, Players::Pink, [&] { ++calls; }, level);
    Run(0.1);
    World::Destroy(level);
    Run(0.5);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(hand->IsTapping());
}

TEST_F(HandTest, ALevelDestroyedDuringThePauseTakesItsTapAlong) {
    auto* level = GameObject::Create("Level");
    int calls = 0;
    hand->PlayerClick(Vec2{0, 0}, Players::Red, [&] { ++calls; }, level);
    Run(0.1);
    hand->Pause(true);
    World::Destroy(level);
    // A frame passes with the level gone and the hand still paused, so the resume has nothing left
    // to continue. It must still clear the pause.
    Frame();
    hand->Pause(false);
    EXPECT_FALSE(Shown());
    Run(0.6);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(hand->IsPaused());
}

TEST_F(HandTest, APointThatCannotBeShownStillGetsItsTap) {
    int calls = 0;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN cannot be placed on the screen, so the hand stays hidden. The callback still runs, or a
    // caller waiting for it would hang.
    hand->PlayerClick(Vec2{nan, 0}, Players::Blue, [&] { ++calls; });
    EXPECT_FALSE(Shown());
    Run(0.30);
    EXPECT_EQ(calls, 0);
    Run(0.07);
    EXPECT_EQ(calls, 1);  // on the same beat as a shown tap
    EXPECT_FALSE(Shown());
}

TEST_F(HandTest, StopEndsATapWithoutItsCallback) {
    int calls = 0;
    hand->PlayerClick(Vec2{0, 0}, Players::Blue, [&] { ++calls; });
    Run(0.1);
    hand->Stop();
    EXPECT_FALSE(Shown());
    Run(0.6);
    EXPECT_EQ(calls, 0);
}

TEST_F(HandTest, TheDelayedFormPressesAfterTheLongerOfDelayAndMove) {
    struct Case {
        float delay;
        double press;
    };
    // Both times fit max(delay, 0.25) + 0.1: a delay of 0.5 presses at 0.6, while 0.1 is shorter
    // than the move and presses at 0.35.
    for (const Case& c : {Case{0.5f, 0.6}, Case{0.1f, 0.35}}) {
        SCOPED_TRACE(c.delay);
        hand->Stop();
        int calls = 0;
        hand->PlayerClick(c.delay, Vec2{0, 0}, Players::Green, [&] { ++calls; });
        // The check brackets the press, from 0.04 seconds before it to 0.02 after.
        Run(c.press - 0.04);
        EXPECT_EQ(calls, 0);
        Run(0.06);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(HandTest, AHandWithoutItsPictureStillTaps) {
    hand->gameObject().SetActive(true);
    // The fixture's hand pointer dangles from here on, so the rest of the test uses only what
    // Instance returns.
    World::DestroyImmediate(&hand->gameObject());
    auto* bare = Hand::Instance();
    ASSERT_NE(bare, nullptr);
    int calls = 0;
    bare->PlayerClick(Vec2{0, 0}, Players::Blue, [&] { ++calls; });
    Run(0.4);
    EXPECT_EQ(calls, 1);
}

} // namespace

namespace {

TEST_F(HandTest, ATapAskedDuringAPauseWaitsHiddenForTheResume) {
    hand->PlayerClick(Vec2{0, 0}, Players::Blue, nullptr);
    Run(0.1);
    hand->Pause(true);
    int calls = 0;
    // This replaces the Blue tap that was paused, and it inherits the pause: it neither shows nor
    // counts time.
    hand->PlayerClick(Vec2{1, 1}, Players::Green, [&] { ++calls; });
    EXPECT_FALSE(Shown());
    Run(1);
    EXPECT_EQ(calls, 0);
    // The new tap begins its full run here, so 0.4 seconds are enough to pass the press at 0.35.
    hand->Pause(false);
    EXPECT_TRUE(Shown());
    Run(0.4);
    EXPECT_EQ(calls, 1);
    Run(0.4);
    EXPECT_FALSE(Shown());
}

} // namespace
