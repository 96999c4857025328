/*
 * Checks how a sequence lays tweens, intervals and callbacks on one timeline and plays them as the
 * world ticks. Tests build a sequence, step time with Frames (0.1 s a frame by default) and
 * compare a log or the subject's transform with values worked out from the timeline. Later tests
 * cover loops, nesting, killing, early completion and changes that are refused. Building has to be
 * finished before the first tick, because a started sequence takes no more steps.
 */
#include <string>
#include <vector>

#include "tests/engine_tween/TweenFixture.h"

using namespace engine;
using tween_test::Swatch;
using tween_test::TweenTest;

namespace {
constexpr float Eps = 1e-4f;
using Log = std::vector<std::string>;
}

TEST_F(TweenTest, SequenceCallbackOrder) {
    Log log;
    Sequence s = Tween::NewSequence();
    // The timeline is 0.5 s of tween plus 0.2 s of interval. The callback at 0.7 sits right on the
    // end and so adds no length.
    s.Append(Tween::Empty(0.5f).OnStart([&] { log.push_back("a start"); }).OnComplete([&] { log.push_back("a end"); }))
        .InsertCallback(0, [&] { log.push_back("at 0"); })
        .InsertCallback(0.25f, [&] { log.push_back("at 0.25"); })
        .AppendCallback([&] { log.push_back("appended"); })
        .AppendInterval(0.2f)
        .InsertCallback(0.7f, [&] { log.push_back("at 0.7"); })
        .OnStart([&] { log.push_back("start"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    EXPECT_NEAR(s.Duration(), 0.7f, Eps);
    Frames(1, 0.01);
    // Steps at the same time run in the order they were added: the tween starts at 0 before the
    // callback inserted at 0. "a end" and "appended" at 0.5 follow the same rule.
    EXPECT_EQ(log, (Log{"start", "a start", "at 0"}));
    Frames(10);
    EXPECT_EQ(log, (Log{"start", "a start", "at 0", "at 0.25", "a end", "appended", "at 0.7", "complete", "kill"}));
}

TEST_F(TweenTest, OneLongFrameKeepsTheTimeOrder) {
    Log log;
    Sequence s = Tween::NewSequence();
    s.Append(Tween::Empty(1).OnComplete([&] { log.push_back("a end"); }))
        .InsertCallback(0.5f, [&] { log.push_back("at 0.5"); })
        .Append(Tween::Empty(1).OnStart([&] { log.push_back("b start"); }))
        .InsertCallback(1.5f, [&] { log.push_back("at 1.5"); })
        .OnComplete([&] { log.push_back("complete"); })
        .SetUnscaled();
    // One tick covers the whole 2 s, so the order can't come from separate frames. It has to
    // follow the timeline: 0.5, 1, 1, 1.5, 2.
    Frames(1, 5.0);
    EXPECT_EQ(log, (Log{"at 0.5", "a end", "b start", "at 1.5", "complete"}));
}

TEST_F(TweenTest, InsertedTweenWaitsForItsTimeAndTakesItsStartThen) {
    Sequence s = Tween::NewSequence();
    // The move starts at 0.5 s and reads x only then. It finds 2, so at 0.8 s it is 0.6 of the way
    // to 10: 2 + 8 * 0.6 = 6.8. A start value taken when the tween was made would give 6.
    s.Insert(0.5f, Tween::LocalMoveX(tr, 10, 0.5f).SetEase(Ease::Linear));
    Frames(3);
    tr->SetLocalPosition({2, 0, 0});
    Frames(2);
    EXPECT_NEAR(tr->localPosition().x, 2, Eps);
    Frames(3);
    EXPECT_NEAR(tr->localPosition().x, 6.8f, Eps);
    Frames(3);
    EXPECT_NEAR(tr->localPosition().x, 10, Eps);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, AppendedStepsChainTheirStartValuesAndDelays) {
    std::vector<float> starts;
    Sequence s = Tween::NewSequence();
    // A delay counts towards the length: 0.2 + 0.2 delay + 0.2 = 0.6.
    s.Append(Tween::LocalMoveX(tr, 1, 0.2f))
        .Append(Tween::LocalMoveX(tr, 3, 0.2f).SetDelay(0.2f).SetEase(Ease::Linear).OnStart([&] {
            starts.push_back(tr->localPosition().x);
        }));
    EXPECT_NEAR(s.Duration(), 0.6f, Eps);
    Frames(3);
    EXPECT_TRUE(starts.empty());  // still in the second step's delay
    EXPECT_NEAR(tr->localPosition().x, 1, Eps);
    Frames(2);
    ASSERT_EQ(starts.size(), 1u);
    // The second move starts from 1, where the first one ended, and not from the 0 that held when
    // both were made.
    EXPECT_NEAR(starts[0], 1, Eps);
    // At 0.5 s the second move, which runs from 0.4 to 0.6, is halfway from 1 to 3.
    EXPECT_NEAR(tr->localPosition().x, 2, Eps);
    Frames(1);
    EXPECT_NEAR(tr->localPosition().x, 3, Eps);
}

// The pointing hand: in together, rest, tap, out together; it follows the time scale.
TEST_F(TweenTest, JoinedStepsStartTogetherAndCallbackRunsAfterTheRest) {
    GameObject* picture = GameObject::Create("picture", tr);
    Transform* pic = &picture->transform();
    tr->SetLocalPosition({50, -50, 0});
    bool tapped = false, hidden = false;
    double tappedAt = -1;
    Sequence s = Tween::NewSequence();
    s.Append(Tween::LocalMove(tr, {0, 0, 0}, 0.25f))
        .Join(Tween::Scale(pic, Vec3{1, 0.9f, 1}, 0.25f))
        .AppendInterval(0.1f)
        .AppendCallback([&] { tapped = true; tappedAt = Time::unscaledTimeAsDouble(); })
        .Append(Tween::LocalMove(tr, {50, -50, 0}, 0.25f))
        .Join(Tween::Scale(pic, 1, 0.25f))
        .OnComplete([&] { hidden = true; })
        .SetLink(go);
    // Joined steps run beside the one before them and add nothing here: 0.25 + 0.1 + 0.25.
    EXPECT_NEAR(s.Duration(), 0.6f, Eps);
    Frames(2, 0.05);
    EXPECT_GT(tr->localPosition().x, 0);
    EXPECT_LT(pic->localScale().y, 1);
    Time::SetTimeScale(0);
    Vec3 frozen = tr->localPosition();
    // Half a second of real time passes with the scale at 0, so game time stays at 0.1 s and
    // nothing may move or fire.
    Frames(10, 0.05);
    EXPECT_EQ(tr->localPosition(), frozen);
    EXPECT_FALSE(tapped);
    Time::SetTimeScale(1);
    Frames(5, 0.05);  // 0.35 s of game time
    EXPECT_TRUE(tapped);
    // The tap is due at 0.35 s of game time. On the unscaled clock that is 0.1 s before the pause,
    // 0.5 s paused and 0.25 s after it.
    EXPECT_NEAR(tappedAt, 0.85, 1e-6);
    EXPECT_NEAR(pic->localScale().y, 0.9f, Eps);
    Frames(5, 0.05);
    EXPECT_TRUE(hidden);
    EXPECT_NEAR(tr->localPosition().x, 50, Eps);
    EXPECT_NEAR(pic->localScale().y, 1, Eps);
}

TEST_F(TweenTest, SequenceLoopsRewindOrPlayBack) {
    // `end` is the final x and `calls` the count of callbacks. Two Yoyo loops go out and back, so
    // x ends at 0 with one call; a third loop goes out again, for x 3 and two calls.
    struct Case { LoopType type; int loops; float end; int calls; };
    // Inserted callbacks fire when the playhead passes them forwards.
    const Case cases[] = {{LoopType::Restart, 2, 3, 2}, {LoopType::Yoyo, 2, 0, 1}, {LoopType::Yoyo, 3, 3, 2}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.loops);
        // The cases share one transform, so each has to start from zero again.
        tr->SetLocalPosition({});
        int calls = 0;
        std::vector<float> seen;
        Sequence s = Tween::NewSequence();
        s.Append(Tween::LocalMoveX(tr, 1, 0.2f))
            .InsertCallback(0.1f, [&] { ++calls; })
            .Append(Tween::LocalMoveX(tr, 3, 0.2f))
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { seen.push_back(tr->localPosition().x); });
        // 2 s, well past the longest case of three loops at 0.4 s each.
        Frames(20);
        EXPECT_NEAR(tr->localPosition().x, c.end, Eps);
        EXPECT_EQ(calls, c.calls);
        if (c.type == LoopType::Restart) {
            // OnStepComplete sees x at 3 both times, so it runs before the rewind for the next
            // loop.
            EXPECT_EQ(seen, (std::vector<float>{3, 3}));
        }
    }
}

TEST_F(TweenTest, RestartLoopStartsAgainFromTheFirstValue) {
    Sequence s = Tween::NewSequence();
    s.Append(Tween::LocalMoveX(tr, 1, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::LocalMoveX(tr, 3, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2);
    Frames(12);
    // 1.2 s is 0.2 s into the second loop, where the first move runs from 0 to 1 again: 0.2 / 0.5
    // = 0.4. Had it started from the 3 left by the first loop, x would be 2.2.
    EXPECT_NEAR(tr->localPosition().x, 0.4f, Eps);
}

TEST_F(TweenTest, NestedSequencesPlayInTheirPlace) {
    Log log;
    Sequence inner = Tween::NewSequence();
    inner.AppendInterval(0.2f).AppendCallback([&] { log.push_back("inner"); });
    inner.OnComplete([&] { log.push_back("inner end"); });
    Sequence outer = Tween::NewSequence();
    // PrependInterval comes late in the chain but shifts what is already there: "first" moves to
    // 0.3 and the inner sequence to 0.3 to 0.5. That is why the log is still empty at 0.2 s.
    outer.AppendCallback([&] { log.push_back("first"); })
        .Append(inner)
        .AppendCallback([&] { log.push_back("last"); })
        .PrependInterval(0.3f)
        .OnComplete([&] { log.push_back("outer end"); });
    EXPECT_NEAR(outer.Duration(), 0.5f, Eps);
    EXPECT_TRUE(inner.IsNested());
    Frames(2);
    EXPECT_TRUE(log.empty());
    Frames(2);
    EXPECT_EQ(log, (Log{"first"}));
    Frames(3);
    // The inner sequence finishes, its own OnComplete included, before the outer one goes on to
    // "last" at the same moment.
    EXPECT_EQ(log, (Log{"first", "inner", "inner end", "last", "outer end"}));
}

TEST_F(TweenTest, KillAllOnATargetStopsItsNestedTweenTheSequencePlaysOn) {
    auto* swatch = go->AddComponent<Swatch>();
    GameObject* other = GameObject::Create("other");
    bool hideDone = false, sequenceDone = false;
    Sequence s = Tween::NewSequence();
    s.Join(Tween::Fade(swatch, 0, 0.5f).OnComplete([&] { hideDone = true; }))
        .Join(Tween::LocalMoveX(&other->transform(), 1, 0.5f))
        .OnComplete([&] { sequenceDone = true; });
    Frames(2);
    // Fade was given the swatch as an ITweenColor, so the kill names that same base; Swatch
    // derives from Component as well. The count of 1 shows that a nested tween is found too.
    EXPECT_EQ(Tween::KillAll(static_cast<ITweenColor*>(swatch)), 1);
    float alpha = swatch->color.a;
    // The new fade runs while the sequence is still playing. If the killed fade went on writing,
    // it would pull the alpha back towards 0.
    Tween::Fade(swatch, 1, 0.1f);
    Frames(5);
    EXPECT_NEAR(swatch->color.a, 1, Eps);
    EXPECT_NE(alpha, 1);
    EXPECT_FALSE(hideDone);
    EXPECT_TRUE(sequenceDone);
    EXPECT_NEAR(other->transform().localPosition().x, 1, Eps);
}

TEST_F(TweenTest, SequenceDiesWithItsLinkAndNestedTargetDeathSkipsOnlyThatTween) {
    GameObject* coin = GameObject::Create("coin");
    int coinWrites = 0;
    // The setter is a plain lambda that says nothing about the coin; SetTarget is what ties the
    // tween to the coin's life.
    Tween coinFade = Tween::Float(0, 1, 1, [&](float) { ++coinWrites; }).SetTarget(coin);
    Sequence s = Tween::NewSequence();
    bool done = false;
    s.Join(coinFade).Join(Tween::LocalMoveX(tr, 1, 1)).OnComplete([&] { done = true; });
    Frames(3);
    World::DestroyImmediate(coin);
    Frames(10);
    // One write for each of the three frames before the coin died, and none after. The sequence
    // still completes, since its other tween has a living target.
    EXPECT_EQ(coinWrites, 3);
    EXPECT_TRUE(done);
    EXPECT_FALSE(coinFade.IsActive());

    GameObject* screen = GameObject::Create("screen");
    bool called = false;
    Sequence t = Tween::NewSequence();
    t.AppendInterval(0.5f).AppendCallback([&] { called = true; }).SetLink(screen);
    Frames(2);
    // The link dies at about 0.2 s, before the callback at 0.5, so the sequence must end without
    // running it.
    World::Destroy(screen);
    Frames(10);
    EXPECT_FALSE(called);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CompletingASequenceRunsWhatIsLeft) {
    Log log;
    Sequence s = Tween::NewSequence();
    s.Append(Tween::LocalMoveX(tr, 5, 1))
        .InsertCallback(0.5f, [&] { log.push_back("mid"); })
        .Append(Tween::Scale(tr, 2, 1))
        .OnComplete([&] { log.push_back("done"); });
    Frames(2);
    // Called at 0.2 s, so the callback at 0.5 and the whole second tween are still ahead. Both
    // must take effect within this call, with no further tick.
    s.Complete();
    EXPECT_EQ(log, (Log{"mid", "done"}));
    EXPECT_NEAR(tr->localPosition().x, 5, Eps);
    EXPECT_NEAR(tr->localScale().x, 2, Eps);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceRefusesChangesOnceStartedAndForeignTweens) {
    Sequence s = Tween::NewSequence();
    Tween a = Tween::Empty(0.5f);
    s.Append(a).Append(a);  // the second append is refused: already nested
    EXPECT_NEAR(s.Duration(), 0.5f, Eps);
    // One tick starts the sequence. The append and the interval after it are refused without
    // changing the length.
    Frames(1);
    s.Append(Tween::Empty(1));
    s.AppendInterval(1);
    EXPECT_NEAR(s.Duration(), 0.5f, Eps);
    Tween started = Tween::Empty(1);
    // This tick starts the free tween, and a tween that is already playing can't be taken into a
    // sequence.
    Frames(1);
    Sequence t = Tween::NewSequence();
    t.Append(started);
    EXPECT_NEAR(t.Duration(), 0, Eps);
    EXPECT_FALSE(started.IsNested());
}

TEST_F(TweenTest, PausedSequenceAndZeroLengthPlaceholders) {
    bool shown = false;
    Sequence s = Tween::NewSequence();
    // Empty tweens without a length make a sequence of zero length. It still needs an unpaused
    // tick to complete, so the pause holds it back.
    s.Join(Tween::Empty()).Join(Tween::Empty()).OnComplete([&] { shown = true; }).SetUnscaled();
    s.Pause();
    Frames(2);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(s.IsActive());
    s.TogglePause();
    Frames(1);
    EXPECT_TRUE(shown);
}

TEST_F(TweenTest, SequenceEaseWarpsItsTimeline) {
    float v = 0;
    Sequence s = Tween::NewSequence();
    s.Append(Tween::Float(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
    Frames(5);
    // Halfway through, InQuad puts the playhead at 0.5² = 0.25 of the timeline, and the linear
    // tween inside reads that as its value.
    EXPECT_NEAR(v, 0.25f, Eps);
}

TEST_F(TweenTest, JoinAfterAnIntervalStartsWithTheIntervalPrependGoesFirst) {
    double tappedAt = -1;
    Sequence s = Tween::NewSequence();
    s.AppendInterval(0.4f)
        .Join(Tween::LocalMoveX(tr, 1, 0.25f))  // with the interval, at 0
        .AppendInterval(0.1f)
        .AppendCallback([&] { tappedAt = Time::timeAsDouble(); });
    EXPECT_NEAR(s.Duration(), 0.5f, Eps);
    Frames(3);
    // The move runs from 0 to 0.25, beside the interval, and is done at 0.3 s. Had it waited for
    // the interval to end at 0.4, x would still be 0.
    EXPECT_NEAR(tr->localPosition().x, 1, Eps);
    Frames(2);
    EXPECT_NEAR(tappedAt, 0.5, 1e-6);

    Log log;
    Sequence p = Tween::NewSequence();
    // Each prepend goes in front of what is there. The empty tween pushes "second" to 0.2, then
    // the callback "zero" goes before it at 0 and adds no length.
    p.AppendCallback([&] { log.push_back("second"); })
        .Prepend(Tween::Empty(0.2f).OnComplete([&] { log.push_back("first"); }))
        .PrependCallback([&] { log.push_back("zero"); });
    EXPECT_NEAR(p.Duration(), 0.2f, Eps);
    Frames(3);
    EXPECT_EQ(log, (Log{"zero", "first", "second"}));
}
