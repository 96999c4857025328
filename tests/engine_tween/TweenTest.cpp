/*
 * Steps a simulated clock and checks what running tweens write, which callbacks they fire and what
 * their handles report. Frames(n) advances n frames, of 0.1 s each unless a second argument gives
 * the step, so a linear 1 s tween from 0 to 1 gains 0.1 per frame. Tests start tweens through the
 * static functions of Tween, configure them by chained calls and read the result from a captured
 * variable, a transform or a component. Time scale, world and active tweens are static state, so
 * the order of steps inside a test matters.
 */
#include <cmath>
#include <string>
#include <vector>

#include "tests/engine_tween/TweenFixture.h"

using namespace engine;
using tween_test::Panel;
using tween_test::Swatch;
using tween_test::TweenTest;

namespace {
// Adding 0.1 ten times does not give exactly 1 in binary floating point, so values read during a
// run are compared within this tolerance.
constexpr float Eps = 1e-4f;
}

// Ten frames of 0.1 s fill the 1 s duration: x is 0.5 after five and 1 after ten. The three extra
// frames show that a finished tween neither writes again nor drifts past its end.
TEST_F(TweenTest, PlaysFromTheNextTweenPhaseToItsEnd) {
    Tween t = Tween::LocalMoveX(tr, 1, 1).SetEase(Ease::Linear);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(tr->localPosition().x, 0);  // nothing moves before the frame
    Frames(5);
    EXPECT_NEAR(tr->localPosition().x, 0.5f, Eps);
    EXPECT_TRUE(t.IsPlaying());
    Frames(5);
    EXPECT_NEAR(tr->localPosition().x, 1, Eps);
    EXPECT_FALSE(t.IsActive());  // done and auto-killed
    EXPECT_EQ(Tween::ActiveCount(), 0);
    Frames(3);
    EXPECT_NEAR(tr->localPosition().x, 1, Eps);
}

TEST_F(TweenTest, ScaledClockStandsStillWhilePausedUnscaledRuns) {
    float world = 0, ui = 0;
    Tween::Float(0, 1, 1, [&](float v) { world = v; }).SetEase(Ease::Linear);
    Tween::Float(0, 1, 1, [&](float v) { ui = v; }).SetEase(Ease::Linear).SetUnscaled();
    Frames(3);
    EXPECT_NEAR(world, 0.3f, Eps);
    EXPECT_NEAR(ui, 0.3f, Eps);
    Time::SetTimeScale(0);
    Frames(4);
    EXPECT_NEAR(world, 0.3f, Eps);
    EXPECT_NEAR(ui, 0.7f, Eps);
    Time::SetTimeScale(1);
    Frames(3);
    EXPECT_NEAR(world, 0.6f, Eps);
    EXPECT_NEAR(ui, 1, Eps);
    Time::SetTimeScale(0.5f);
    Frames(2);
    EXPECT_NEAR(world, 0.7f, Eps);
}

TEST_F(TweenTest, SetUpdateChoosesClockAndPass) {
    float fixed = 0, manual = 0;
    Tween::Float(0, 1, 1, [&](float v) { fixed = v; }).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
    Tween::Float(0, 1, 1, [&](float v) { manual = v; }).SetEase(Ease::Linear).SetUpdate(UpdateType::Manual, true);
    // 0.0625 and 0.125 are exact in binary, so no fixed step is lost to rounding: two frames give
    // four steps, 4 * 0.0625 = 0.25.
    Time::SetFixedDeltaTime(0.0625f);
    Frames(2, 0.125);  // four fixed steps
    EXPECT_NEAR(fixed, 0.25f, Eps);
    EXPECT_EQ(manual, 0);
    // Ordinary frames leave a Manual tween alone; only this call moves it. The scaled step is 0
    // and the unscaled one 0.25, so the gain of 0.25 also proves that the true passed to SetUpdate
    // chose the unscaled clock.
    Tween::ManualUpdate(0, 0.25f);
    EXPECT_NEAR(manual, 0.25f, Eps);
}

// The start value is read when the delay ends, so the tween runs from 4 to 10 and stands at 7
// halfway. A start value read at creation would give 5 there.
TEST_F(TweenTest, DelayWaitsAndStartValueIsTakenWhenItStarts) {
    Tween t = Tween::LocalMoveX(tr, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    bool started = false;
    t.OnStart([&] { started = true; });
    Frames(3);
    EXPECT_FALSE(started);
    tr->SetLocalPosition({4, 0, 0});  // moved during the delay
    // The five frames so far use up the 0.5 s delay exactly: OnStart has fired, but the tween's
    // own time is still 0, so x stays at 4.
    Frames(2);
    EXPECT_TRUE(started);
    EXPECT_NEAR(tr->localPosition().x, 4, Eps);
    Frames(5);
    EXPECT_NEAR(tr->localPosition().x, 7, Eps);
}

// A loop lasts 0.5 s, so 20 frames (2 s) cover the longest case of three loops. Yoyo ends at 0
// after an even number of loops and at 1 after an odd one. Incremental moves each loop up by the
// whole 0 to 1 range, so three loops end at 3.
TEST_F(TweenTest, LoopEndValues) {
    struct Case { int loops; LoopType type; float end; int steps; };
    const Case cases[] = {
        {2, LoopType::Restart, 1, 2},
        {2, LoopType::Yoyo, 0, 2},
        {3, LoopType::Yoyo, 1, 3},
        {3, LoopType::Incremental, 3, 3},
        {0, LoopType::Yoyo, 1, 1},  // 0 plays once
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.loops);
        // No case ends at -1, so a setter that is never called cannot pass.
        float v = -1;
        int steps = 0;
        Tween t = Tween::Float(0, 1, 0.5f, [&](float x) { v = x; }).SetLoops(c.loops, c.type);
        t.OnStepComplete([&] { ++steps; });
        Frames(20);
        EXPECT_NEAR(v, c.end, Eps);
        EXPECT_EQ(steps, c.steps);
        EXPECT_FALSE(t.IsActive());
    }
}

// 13 frames are 1.3 s: one loop up to 1, then 0.3 s on the way back, 1 - 0.3 = 0.7.
TEST_F(TweenTest, YoyoPlaysBackThroughTheMiddle) {
    float v = 0;
    Tween::Float(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Frames(13);
    EXPECT_NEAR(v, 0.7f, Eps);
}

// An endless tween has no last loop to jump to, so Complete() finishes the loop in progress.
// Stopping in a backward loop tells this apart from a plain jump to the end value, which would
// leave 1 instead of 0.
TEST_F(TweenTest, EndlessLoopsRunUntilCompletedThenFinishTheirLoop) {
    float v = 0;
    bool done = false;
    Tween t = Tween::Float(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    t.OnComplete([&] { done = true; });
    Frames(35);  // 3.5 s: the fourth loop, going back
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_NEAR(v, 0.5f, Eps);
    t.Complete();
    EXPECT_TRUE(done);
    EXPECT_NEAR(v, 0, Eps);  // the end of a backward loop
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeAndFrom) {
    tr->SetPosition({1, 2, 0});
    // No ease is set, so only the end is checked: 1 + 2 = 3 after 0.5 s.
    Tween::MoveBy(tr, {2, 0, 0}, 0.5f);
    Frames(5);
    EXPECT_NEAR(tr->position().x, 3, Eps);

    // From() swaps the ends: the given {10, 10} becomes the start and the current {3, 2} the end.
    // Halfway, x is (10 + 3) / 2 = 6.5 and y is (10 + 2) / 2 = 6.
    Tween::Move(tr, {10, 10, 0}, 1).SetEase(Ease::Linear).From();
    EXPECT_NEAR(tr->position().x, 10, Eps);  // written at once
    Frames(5);
    EXPECT_NEAR(tr->position().x, 6.5f, Eps);
    EXPECT_NEAR(tr->position().y, 6, Eps);
    Frames(5);
    EXPECT_NEAR(tr->position().x, 3, Eps);
    EXPECT_NEAR(tr->position().y, 2, Eps);
}

TEST_F(TweenTest, KillStopsWhereItIsCompleteJumpsToTheEnd) {
    // The field how picks the call that ends the tween: 0 for Kill(), 1 for Kill(true), 2 for
    // Complete(). A plain Kill() leaves the 0.3 reached after three frames and reports no
    // completion; the other two write the end value 1 and do report it. OnKill fires in all three
    // cases.
    struct Case { const char* name; int how; float end; bool completed; };
    const Case cases[] = {{"Kill", 0, 0.3f, false}, {"Kill(true)", 1, 1, true}, {"Complete", 2, 1, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        float v = 0;
        bool completed = false, killed = false;
        Tween t = Tween::Float(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::Linear);
        t.OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
        Frames(3);
        Tween copy = t;
        if (c.how == 0) t.Kill();
        if (c.how == 1) t.Kill(true);
        if (c.how == 2) t.Complete();
        EXPECT_NEAR(v, c.end, Eps);
        EXPECT_EQ(completed, c.completed);
        EXPECT_TRUE(killed);
        EXPECT_FALSE(copy.IsActive());  // every handle reads it
        Frames(3);
        EXPECT_NEAR(v, c.end, Eps);
    }
}

TEST_F(TweenTest, DiesWithItsTargetWithoutTouchingIt) {
    auto* swatch = go->AddComponent<Swatch>();
    int writes = 0;
    // The counter lives in the test and not in the swatch, so it can still be read once the
    // component is gone.
    swatch->writesOut = &writes;
    bool completed = false, killed = false;
    Tween t = Tween::Color(swatch, Color::Black(), 1).OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
    Frames(3);
    EXPECT_EQ(writes, 3);
    World::Destroy(go);  // deferred to the end of the frame: the tween already leaves it alone
    Frames(1);
    EXPECT_EQ(writes, 3);
    EXPECT_FALSE(t.IsActive());
    // Calls on the handle of a dead tween must do nothing. If either took effect, completed or
    // killed would turn true, since losing the target itself fires neither callback.
    t.Complete();
    t.Kill(true);
    Frames(10);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(killed);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, TargetDestroyedByAnEarlierCallbackOfTheSamePassIsLeftAlone) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        // Removes the objects and tweens of the previous round, so that the delayed call below is
        // again the first tween. The round then works on a holder of its own.
        World::Reset();
        GameObject* holder = GameObject::Create("holder");
        auto* swatch = holder->AddComponent<Swatch>();
        int writes = 0;
        swatch->writesOut = &writes;
        bool killed = false;
        // Made first, so it steps first and destroys the holder in the middle of the pass.
        Tween::DelayedCall(0.15f, [&] {
            // 0.15 s falls between the first and second frame. The colour tween therefore writes
            // once in frame one, and in frame two its target is destroyed just before its turn.
            if (immediate) World::DestroyImmediate(holder);
            else World::Destroy(holder);
        });
        Tween running = Tween::Color(swatch, Color::Black(), 1);
        // A paused tween is not stepped, so this one checks that losing the target also ends
        // tweens that the pass would not move.
        Tween paused = Tween::Fade(swatch, 0, 1).Pause().OnKill([&] { killed = true; });
        Frames(1);
        EXPECT_EQ(writes, 1);
        Frames(3);
        EXPECT_EQ(writes, 1);
        EXPECT_FALSE(running.IsActive());
        EXPECT_FALSE(paused.IsActive());
        paused.Kill();  // died with its target already: no kill callback
        EXPECT_FALSE(killed);
        // The lambdas refer to variables of this round, so no tween may outlive it.
        EXPECT_EQ(Tween::ActiveCount(), 0);
    }
}

TEST_F(TweenTest, WorldResetFromATweenCallbackEndsThePassSilently) {
    int laterUpdates = 0;
    bool laterKilled = false;
    // Made first, so in the second frame it clears all tweens while the pass is still running. A
    // pass that went on to the next tween would raise laterUpdates to 2.
    Tween::DelayedCall(0.15f, [] { World::Reset(); });
    Tween later = Tween::Float(0, 1, 1, [](float) {}).OnKill([&] { laterKilled = true; }).OnUpdate([&] {
        ++laterUpdates;
    });
    Frames(3);
    EXPECT_FALSE(later.IsActive());
    EXPECT_EQ(laterUpdates, 1);  // the frame before the reset only
    EXPECT_FALSE(laterKilled);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    ExpectTweensWorkAgain();
}

TEST_F(TweenTest, LinkedTweenDiesWithItsOwner) {
    GameObject* owner = GameObject::Create("owner");
    int calls = 0;
    // A tween that only calls a setter has no target object whose death could end it, so SetLink
    // ties it to owner. Two frames before the destruction make two calls; the two after it add
    // none.
    Tween t = Tween::Float(0, 1, 1, [&](float) { ++calls; }).SetLink(owner);
    Frames(2);
    World::DestroyImmediate(owner);
    Frames(2);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PunchesAndShakesEndWhereTheyStarted) {
    tr->SetLocalScale({1, 1, 1});
    // Angle and position start away from zero, so an effect that ended at zero instead of at its
    // start value would fail.
    tr->SetLocalEulerAngles({0, 0, 30});
    tr->SetLocalPosition({2, 3, 0});
    Tween::PunchScale(tr, {0.5f, 0.5f, 0}, 1, 5, 0.5f);
    Tween::PunchRotation(tr, {0, 0, 20}, 1, 10, 1);
    Tween::ShakePosition(tr, 1, {1, 1, 0});
    bool moved = false;
    float maxOffset = 0;
    // Samples nine of the ten frames, because in the tenth the 1 s effects are over and the
    // offsets are back at zero.
    for (int i = 0; i < 9; ++i) {
        Frames(1);
        moved = moved || std::abs(tr->localScale().x - 1) > 0.05f;
        maxOffset = std::max(maxOffset, std::abs(tr->localPosition().x - 2));
    }
    EXPECT_TRUE(moved);
    EXPECT_GT(maxOffset, 0.05f);
    // The shake strength on x is 1, so the offset may not exceed it; the small excess allows for
    // rounding.
    EXPECT_LE(maxOffset, 1.0001f);
    Frames(2);
    EXPECT_NEAR(tr->localScale().x, 1, Eps);
    EXPECT_NEAR(tr->localScale().y, 1, Eps);
    EXPECT_NEAR(tr->localEulerAngles().z, 30, Eps);
    EXPECT_NEAR(tr->localPosition().x, 2, Eps);
    EXPECT_NEAR(tr->localPosition().y, 3, Eps);
}

TEST_F(TweenTest, PunchFirstSwingReachesThePunch) {
    float peak = 0;
    // The getter returns zero, so v.x is the punch offset itself. Twenty steps of 0.025 s sample
    // the first half second finely enough for the recorded maximum to come within 0.01 of the
    // strength 2.
    Tween::Punch([] { return Vec3{}; }, [&](Vec3 v) { peak = std::max(peak, v.x); }, {2, 0, 0}, 1, 0, 1)
        .SetEase(Ease::Linear);
    Frames(20, 0.025);
    EXPECT_NEAR(peak, 2, 0.01f);
}

// Halfway, x is 50 and the arc adds its full height of 120 to y. At the end the arc is back at
// zero, so the coin lands on {100, 0}.
TEST_F(TweenTest, JumpArcsAndLandsOnTheTarget) {
    auto* coin = go->AddComponent<Panel>();
    Tween::JumpAnchorPos(coin, {100, 0}, 120, 1, 1).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(coin->anchored.x, 50, Eps);
    EXPECT_NEAR(coin->anchored.y, 120, Eps);
    Frames(5);
    EXPECT_NEAR(coin->anchored.x, 100, Eps);
    EXPECT_NEAR(coin->anchored.y, 0, Eps);
}

// From 350 to 10 the short way is +20, so the angle passes 360 and ends at 370 without being
// wrapped. FastBeyond360 keeps the whole 720, which gives 360 halfway; the short way would not
// turn at all.
TEST_F(TweenTest, RotateTakesTheShortWayUnlessAskedNot) {
    tr->SetLocalEulerAngles({0, 0, 350});
    Tween::LocalRotate(tr, {0, 0, 10}, 1).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(tr->localEulerAngles().z, 360, Eps);
    Frames(5);
    EXPECT_NEAR(tr->localEulerAngles().z, 370, Eps);

    tr->SetLocalEulerAngles({0, 0, 0});
    Tween::LocalRotate(tr, {0, 0, 720}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(tr->localEulerAngles().z, 360, Eps);
}

TEST_F(TweenTest, FadeChangesOnlyAlphaSizeAndAnchorsThroughTheRect) {
    auto* swatch = go->AddComponent<Swatch>();
    auto* panel = go->AddComponent<Panel>();
    swatch->color = {1, 0, 0, 1};
    Tween::Fade(swatch, 0, 0.5f);
    Tween::SizeDelta(panel, {200, 100}, 0.5f);
    Tween::AnchorPosY(panel, -40, 0.5f);
    Frames(5);
    EXPECT_EQ(swatch->color, Color(1, 0, 0, 0));
    EXPECT_EQ(panel->size, Vec2(200, 100));
    EXPECT_EQ(panel->anchored, Vec2(0, -40));
}

// Paused frames add nothing: v is 0.2 after two frames and after three paused ones, then 0.5 after
// three more. The remaining 0.5 s takes exactly the five frames after Play().
TEST_F(TweenTest, PauseAndPlay) {
    float v = 0;
    Tween t = Tween::Float(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::Linear);
    Frames(2);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    Frames(3);
    EXPECT_NEAR(v, 0.2f, Eps);
    t.TogglePause();
    Frames(3);
    EXPECT_NEAR(v, 0.5f, Eps);
    t.TogglePause();
    Frames(1);
    EXPECT_NEAR(v, 0.5f, Eps);
    t.Play();
    Frames(5);
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(v, 1, Eps);
}

TEST_F(TweenTest, RestartRewindAndGoto) {
    float v = 0;
    // Without auto-kill the tween outlives its end: it is complete and active but not playing, and
    // can be run again.
    Tween t = Tween::Float(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::Linear).SetAutoKill(false);
    Frames(12);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    EXPECT_NEAR(v, 0, Eps);
    Frames(4);
    EXPECT_NEAR(v, 0.4f, Eps);
    // Goto takes seconds, works in both directions and writes the value at once, without a frame.
    // As the tween is linear over 1 s from 0 to 1, time and value are the same number.
    t.Goto(0.75f);
    EXPECT_NEAR(v, 0.75f, Eps);
    t.Goto(0.25f);
    EXPECT_NEAR(v, 0.25f, Eps);
    t.Rewind();
    EXPECT_NEAR(v, 0, Eps);
    Frames(3);
    EXPECT_NEAR(v, 0, Eps);  // rewound tweens wait paused
    t.Play();
    Frames(3);
    EXPECT_NEAR(v, 0.3f, Eps);
}

TEST_F(TweenTest, KillAllPauseAllAndIdsFindTheirTweens) {
    GameObject* other = GameObject::Create("other");
    Tween a = Tween::LocalMoveX(tr, 1, 1);
    Tween b = Tween::Scale(tr, 2, 1);
    Tween c = Tween::LocalMoveX(&other->transform(), 1, 1).SetId("intro");
    EXPECT_TRUE(Tween::IsTweening(tr));
    // The calls return how many tweens they reached: a and b have tr as target, c has another
    // transform and stays untouched.
    EXPECT_EQ(Tween::PauseAll(tr), 2);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_TRUE(c.IsPlaying());
    EXPECT_EQ(Tween::PlayAll(tr), 2);
    EXPECT_EQ(Tween::KillAll(tr), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(Tween::IsTweening(tr));
    EXPECT_TRUE(c.IsActive());
    // With true the tween is completed before it goes, so x jumps to 1. The second call finds no
    // tween with this id and returns 0.
    EXPECT_EQ(Tween::Kill("intro", true), 1);
    EXPECT_NEAR(other->transform().localPosition().x, 1, Eps);
    EXPECT_EQ(Tween::Kill("intro"), 0);
}

TEST_F(TweenTest, KillAllReachesInterfaceTargets) {
    auto* swatch = go->AddComponent<Swatch>();
    Tween t = Tween::Fade(swatch, 0, 1);
    EXPECT_EQ(t.Target(), static_cast<const Object*>(swatch));
    // A pointer to one of several base classes can hold a different address than the object
    // itself, so the lookup has to recognise the swatch behind the interface.
    EXPECT_EQ(Tween::KillAll(static_cast<ITweenColor*>(swatch)), 1);
    EXPECT_FALSE(t.IsActive());
}

// The first frame counts for both clocks. Five frames at scale 0 take the unscaled one to 0.6 s,
// past 0.35, while the scaled one stays at 0.1 s; three more frames bring that to 0.4 s.
TEST_F(TweenTest, DelayedCallAndEmptyFollowTheirClock) {
    int calls = 0, unscaledCalls = 0;
    bool emptyDone = false;
    Tween::DelayedCall(0.35f, [&] { ++calls; });
    Tween::DelayedCall(0.35f, [&] { ++unscaledCalls; }).SetUnscaled();
    Tween::Empty().OnComplete([&] { emptyDone = true; });
    Frames(1);
    EXPECT_TRUE(emptyDone);
    Time::SetTimeScale(0);
    Frames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(unscaledCalls, 1);
    Time::SetTimeScale(1);
    Frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, TweensMadeInACallbackStartNextFrame) {
    float v = 0;
    // The inner tween is created in the middle of the first pass and must not be stepped by it, so
    // v is still 0 after that frame and 0.1 after the next.
    Tween::DelayedCall(0.1f, [&] { Tween::Float(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::Linear); });
    Frames(1);
    EXPECT_EQ(v, 0);
    Frames(1);
    EXPECT_NEAR(v, 0.1f, Eps);
}

TEST_F(TweenTest, CallbacksMayKillOrRestartTheirOwnTween) {
    int loops = 0;
    // Declared before it is assigned, so that the callback can capture the handle and finds the
    // running tween in it when called.
    Tween t;
    t = Tween::Empty(0.2f).SetAutoKill(false).OnComplete([&] {
        // A run takes two frames. The first two completions restart it and the third does not, so
        // loops stops at 3 within the ten frames.
        if (++loops < 3) t.Restart();
    });
    Frames(10);
    EXPECT_EQ(loops, 3);
    Tween u;
    int updates = 0;
    u = Tween::Float(0, 1, 1, [](float) {}).OnUpdate([&] {
        ++updates;
        u.Kill();
    });
    Frames(3);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(u.IsActive());
}

TEST_F(TweenTest, WorldResetKillsEverythingSilently) {
    bool called = false;
    // Both callbacks set the same flag, so either of them firing during the reset fails the test.
    Tween t = Tween::Float(0, 1, 1, [](float) {}).OnKill([&] { called = true; }).OnComplete([&] { called = true; });
    Frames(1);
    World::Reset();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(called);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    ExpectTweensWorkAgain();
}

TEST_F(TweenTest, MissingTargetGivesAnInactiveHandleThatIgnoresCalls) {
    // A null target gives a handle with no tween behind it, which behaves like a
    // default-constructed one: chained calls go through and have no effect.
    Tween t = Tween::Move(nullptr, {1, 1, 0}, 1);
    EXPECT_FALSE(t.IsActive());
    t.SetEase(Ease::OutBack).SetLoops(3).Play().Kill(true);
    t.Complete();
    Tween none;
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.Duration(), 0);
}

TEST_F(TweenTest, CurveAndFunctionEases) {
    float a = 0, b = 0;
    Tween::Float(0, 10, 1, [&](float x) { a = x; }).SetEase(Curve::Linear(0, 0, 1, 1));
    Tween::Float(0, 10, 1, [&](float x) { b = x; }).SetEase([](float t) { return t * t; });
    Frames(5);
    EXPECT_NEAR(a, 5, Eps);
    EXPECT_NEAR(b, 2.5f, Eps);
}

TEST_F(TweenTest, GameObjectTargetFindsItsComponentsTweens) {
    auto* swatch = go->AddComponent<Swatch>();
    GameObject* other = GameObject::Create("other");
    Tween::LocalMoveX(tr, 1, 1);
    Tween::Fade(swatch, 0, 1);
    Tween kept = Tween::LocalMoveX(&other->transform(), 1, 1);
    EXPECT_TRUE(Tween::IsTweening(go));
    // The transform's tween and the swatch's tween both belong to go, hence 2.
    EXPECT_EQ(Tween::KillAll(go), 2);
    EXPECT_FALSE(Tween::IsTweening(go));
    EXPECT_TRUE(kept.IsActive());
}

// A relative angle is an amount to turn, so it is not shortened: halfway is 135, while the short
// way of -90 would give -45.
TEST_F(TweenTest, RelativeRotationTurnsByTheWholeAngle) {
    Tween::LocalRotate(tr, {0, 0, 270}, 1).SetRelative().SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(tr->localEulerAngles().z, 135, Eps);
    Frames(5);
    EXPECT_NEAR(tr->localEulerAngles().z, 270, Eps);
}
