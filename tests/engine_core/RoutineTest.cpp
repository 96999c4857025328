/*
 * Drives routines, which run on behalf of a host behaviour, and tasks, which the tests also start
 * without one. The fixture resets the World around each test and creates a new host; a body then
 * runs up to its first wait when started, and Frames carries it on from there. The checks between
 * ticks therefore pin down the exact frame in which a wait ends. Worker tests first let the pool
 * go idle, then tick, because the awaiting body is resumed from the main thread's frame.
 */
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/core/WorkerTask.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Host : Behaviour {};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    void TearDown() override { World::Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Tick(1.0 / 60);
    }
    // Owned by the World: two tests destroy its object through the World, and the pointer is not
    // used after the frame that follows.
    Host* host = nullptr;
};

// Takes the log by reference, so the caller's vector has to outlive the suspended body.
Routine Steps(std::vector<int>& log) {
    log.push_back(1);
    co_await NextFrame();
    log.push_back(2);
    co_await Seconds(0.1f);
    log.push_back(3);
}

} // namespace

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitThenByFrames) {
    std::vector<int> log;
    auto h = host->StartRoutine(Steps(log));
    EXPECT_EQ(log, std::vector<int>{1});
    Frames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    Frames(5);  // 5/60 s < 0.1 s
    EXPECT_EQ(log.size(), 2u);
    // Seven frames since the wait began, 7/60 = 0.117 s. The checks sit at five and seven because
    // six frames come to 0.1 s itself, where rounding would decide.
    Frames(2);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, SecondsFollowTimeScaleRealSecondsDoNot) {
    bool scaled = false, real = false;
    // The lambda takes its data as a parameter, not a capture: the lambda object is a temporary
    // that is gone after this statement, while the suspended body lives on and would be left with
    // dangling captures.
    host->StartRoutine([](bool& f) -> Routine { co_await Seconds(0.05f); f = true; }(scaled));
    host->StartRoutine([](bool& f) -> Routine { co_await RealSeconds(0.05f); f = true; }(real));
    // Set after both waits have begun, so the scale must act on waits already pending. Ten frames
    // are 0.167 s of real time but no scaled time; the four frames at scale 1 then give 0.067 s,
    // past 0.05.
    Time::SetTimeScale(0);
    Frames(10);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    Time::SetTimeScale(1);
    Frames(4);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, UntilWhileAndNestedRoutines) {
    int stage = 0;
    bool flag = false;
    struct L {
        static Routine Inner(int& stage) {
            co_await NextFrame();
            stage = 2;
        }
        static Routine Outer(int& stage, bool& flag) {
            co_await Until([&] { return flag; });
            stage = 1;
            // Inner runs at once to its own NextFrame, so stage still reads 1 after the frame that
            // released Until. One frame later Inner sets 2 and Outer overwrites it with 3, then
            // stops in While because flag is still true.
            co_await Inner(stage);
            stage = 3;
            co_await While([&] { return flag; });
            stage = 4;
        }
    };
    host->StartRoutine(L::Outer(stage, flag));
    Frames(3);
    EXPECT_EQ(stage, 0);
    flag = true;
    Frames(1);
    EXPECT_EQ(stage, 1);
    Frames(1);
    EXPECT_EQ(stage, 3);  // the inner routine ended and the outer went on in the same pass
    flag = false;
    Frames(1);
    EXPECT_EQ(stage, 4);
}

TEST_F(RoutineTest, StopByHandleAndOwnerDestroyedMidWait) {
    int ticks = 0;
    auto loop = [](int& n) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++n;
        }
    };
    auto h = host->StartRoutine(loop(ticks));
    Frames(2);
    EXPECT_EQ(ticks, 2);
    // Ends an endless loop from outside while it is suspended in NextFrame, so the count stays at
    // 2.
    h.Stop();
    Frames(2);
    EXPECT_EQ(ticks, 2);

    int other = 0;
    host->StartRoutine(loop(other));
    World::Destroy(&host->gameObject());
    Frames(3);
    EXPECT_EQ(other, 0);  // destroyed at the end of the first frame, before the routine pass of the next
    // The count covers both loops: the one stopped by handle and the one whose owner was
    // destroyed.
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, DeactivatedOwnerStopsAndInactiveOwnerCannotStart) {
    int ticks = 0;
    host->StartRoutine([](int& n) -> Routine { for (;;) { co_await NextFrame(); ++n; } }(ticks));
    host->gameObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(ticks, 0);
    // This body increments before any wait, so a count of 0 shows that it was not even run up to
    // its first suspension.
    auto h = host->StartRoutine([](int& n) -> Routine { ++n; co_return; }(ticks));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(ticks, 0);
}

TEST_F(RoutineTest, RoutineStoppingItselfWhileRunning) {
    RoutineHandle self;
    int after = 0;
    // The handle is passed by reference because StartRoutine returns it only after the body has
    // reached its first wait. By the time me is read, one frame later, self has been assigned.
    self = host->StartRoutine([](RoutineHandle& me, int& a) -> Routine {
        co_await NextFrame();
        me.Stop();
        // Stop does not unwind the running body at once; it gets as far as this wait and is not
        // resumed from it.
        co_await NextFrame();
        ++a;
    }(self, after));
    Frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(Routines::Count(), 0u);
}

namespace {
Task<int> Later(int v) {
    co_await NextFrame();
    co_return v * 2;
}
Task<int> Chain() {
    // Later(1) gives 2 after a frame and Later(2) gives 4 after another, so the sum is 6. Three
    // frames leave one to spare.
    int a = co_await Later(1);
    int b = co_await Later(a);
    co_return a + b;
}
} // namespace

TEST_F(RoutineTest, TasksAwaitTasksAndRoutinesAwaitTasks) {
    auto t = Chain();
    EXPECT_FALSE(t.IsCompleted());
    int seen = 0;
    // The task is handed over by copy, and both the routine and the test read the same result from
    // it.
    host->StartRoutine([](Task<int> task, int& out) -> Routine { out = co_await task; }(t, seen));
    Frames(3);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 6);
    EXPECT_EQ(seen, 6);
}

TEST_F(RoutineTest, TaskSourceFirstSetterWins) {
    TaskSource<int> src;
    std::vector<int> got;
    auto waiter = [](Task<int> t, std::vector<int>& out) -> Task<void> { out.push_back(co_await t); }(src.task(), got);
    // The waiter resumes inside this call: no frame is ticked, yet its value is already in the
    // vector. The later 7 is refused and changes nothing.
    EXPECT_TRUE(src.TrySetResult(5));
    EXPECT_FALSE(src.TrySetResult(7));
    EXPECT_EQ(got, std::vector<int>{5});
    EXPECT_TRUE(waiter.IsCompleted());
}

TEST_F(RoutineTest, AwaitingRoutineDroppedWhenOwnerGoes) {
    TaskSource<int> src;
    int got = 0;
    host->StartRoutine([](Task<int> t, int& out) -> Routine { out = co_await t; }(src.task(), got));
    World::Destroy(&host->gameObject());
    Frames(1);
    // The source outlives the routine that awaited it. Completing it now must not resume the
    // dropped body, which would write to got.
    src.TrySetResult(9);
    EXPECT_EQ(got, 0);
}

TEST_F(RoutineTest, WorkerTaskResumesOnTheMainThread) {
    const auto mainId = std::this_thread::get_id();
    std::thread::id ranOn, resumedOn;
    int result = 0;
    host->StartRoutine([](std::thread::id& ran, std::thread::id& resumed, int& out) -> Routine {
        out = co_await RunOnWorker([&ran] {
            ran = std::this_thread::get_id();
            return 42;
        });
        resumed = std::this_thread::get_id();
    }(ranOn, resumedOn, result));
    // Without this the job might still be running when the single frame is ticked, and the result
    // would come too late for the checks.
    WorkerPool::WaitIdle();
    Frames(1);
    EXPECT_EQ(result, 42);
    EXPECT_NE(ranOn, mainId);
    EXPECT_EQ(resumedOn, mainId);
}

TEST_F(RoutineTest, WorkerTaskExceptionReachesTheAwaiter) {
    bool caught = false;
    auto t = [](bool& c) -> Task<void> {
        try {
            // The exception is thrown on a worker thread but caught here, in the awaiting body,
            // which then finishes normally.
            co_await RunOnWorker([]() -> int { throw std::runtime_error("boom"); });
        } catch (const std::runtime_error&) {
            c = true;
        }
    }(caught);
    WorkerPool::WaitIdle();
    Frames(1);
    EXPECT_TRUE(caught);
    EXPECT_TRUE(t.IsCompleted());
}

TEST_F(RoutineTest, BoundPredicateCapturingASharedPointerIsReleasedOnce) {
    auto done = std::make_shared<bool>(false);
    std::weak_ptr<bool> watch = done;
    host->StartRoutine([](std::shared_ptr<bool> d) -> Routine {
        // The first pass ends when the test sets the value to true; the second pass sets it back
        // to false and waits again. Each pass thus makes and releases its own predicate with two
        // shared pointers inside.
        for (int i = 0; i < 2; ++i) {
            auto flag = std::make_shared<bool>(false);
            *d = false;
            auto wait = Until([flag, d] { return *d; });  // bound first, as Routine.h asks
            co_await wait;
        }
        // Keeps the body suspended, still holding d, when the World is reset, so the reset itself
        // must release that copy.
        co_await RealSeconds(1);
    }(done));
    Frames(1);
    *done = true;
    Frames(2);
    *done = true;
    Frames(2);
    World::Reset();
    done.reset();
    // With the test's own pointer dropped, the value survives only if a predicate or the routine's
    // parameter leaked a reference.
    EXPECT_TRUE(watch.expired());
}
