/*
 * Checks the three ways of running work: actions posted to the main thread, tasks on the worker
 * pool, and jobs that can depend on one another. Work is handed in as lambdas that refer to locals
 * of the test, so each test drains, waits or completes before it reads those locals or leaves. The
 * modes that run work inline are used to fix the order, the others to show that waiting and
 * dependencies hold across threads. An exception inside an action, a task or a job is logged and
 * does not stop the work that follows.
 */
#include <stdexcept>
#include <thread>

#include "tests/engine_base/BaseTest.h"

namespace engine::testing {
namespace {

class ThreadingTest : public BaseTest {};

TEST_F(ThreadingTest, QueueRunsPostsFromThreadsInOrderPerThread) {
    std::vector<std::pair<int, int>> ran;  // touched on this thread only, by Drain
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &ran] {
            // t and i are copied because the action runs later, when the loop has moved on and the
            // posting thread may have ended.
            for (int i = 0; i < 100; ++i) MainThreadQueue::Post([t, i, &ran] { ran.emplace_back(t, i); });
        });
    // Joining first makes sure that all 4 × 100 posts have arrived before they are counted.
    for (auto& t : threads) t.join();
    EXPECT_EQ(MainThreadQueue::Pending(), 400u);
    EXPECT_EQ(MainThreadQueue::Drain(), 400u);
    ASSERT_EQ(ran.size(), 400u);
    std::vector<int> next(4, 0);
    // next[t] is the number expected next from thread t. Actions of different threads may mix
    // freely, but those of one thread must come out in the order 0 to 99.
    for (auto [t, i] : ran) EXPECT_EQ(i, next[size_t(t)]++);
    EXPECT_EQ(MainThreadQueue::Drain(), 0u);
}

TEST_F(ThreadingTest, ThrowingActionIsLoggedAndTheBatchGoesOn) {
    std::vector<int> ran;
    MainThreadQueue::Post([&] { ran.push_back(1); });
    MainThreadQueue::Post([] { throw std::runtime_error("advert callback broke"); });
    MainThreadQueue::Post([&] { ran.push_back(3); });
    // The count includes the action that threw, so it says how many were taken from the queue and
    // not how many succeeded.
    EXPECT_EQ(MainThreadQueue::Drain(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(Logged(LogLevel::Error), 1);
    EXPECT_TRUE(LogContains("advert callback broke"));
}

TEST_F(ThreadingTest, ActionPostedDuringADrainWaitsForTheNext) {
    int ran = 0;
    MainThreadQueue::Post([&] {
        ++ran;
        // If a drain also took actions posted while it runs, one that keeps posting itself would
        // never let it end. Here ran is 1 after the first drain and 11 after the second.
        MainThreadQueue::Post([&] { ran += 10; });
    });
    EXPECT_EQ(MainThreadQueue::Drain(), 1u);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(MainThreadQueue::Pending(), 1u);
    MainThreadQueue::Drain();
    EXPECT_EQ(ran, 11);
}

TEST_F(ThreadingTest, WorkerPoolRunsOffTheMainThreadAndWaitsIdle) {
    const auto main = std::this_thread::get_id();
    // The counters are atomic because tasks on several workers raise them at the same time.
    std::atomic<int> done{0}, onMain{0};
    for (int i = 0; i < 64; ++i)
        WorkerPool::Run([&] {
            if (std::this_thread::get_id() == main) ++onMain;
            ++done;
        });
    WorkerPool::Run([] { throw std::runtime_error("task broke"); });
    // The tasks refer to locals of this test, so the wait has to come before these are read and
    // before the test returns.
    WorkerPool::WaitIdle();
    EXPECT_EQ(done, 64);
    EXPECT_EQ(onMain, 0);
    EXPECT_EQ(Logged(LogLevel::Error), 1);
    EXPECT_GE(WorkerPool::ThreadCount(), 2);
}

TEST_F(ThreadingTest, InlineWorkerPoolRunsAtOnce) {
    WorkerPool::SetInline(true);
    int ran = 0;
    WorkerPool::Run([&] { ++ran; });
    // No wait is needed: in inline mode the task has finished by the time Run returns, which is
    // also why a plain int will do.
    EXPECT_EQ(ran, 1);
}

TEST_F(ThreadingTest, JobRunsAfterItsDependency) {
    std::atomic<int> step{0};
    std::atomic<int> seenByB{-1};
    JobHandle a = Jobs::Schedule([&] {
        // The delay gives the second job time to start too early. If the dependency were ignored,
        // it would most likely see 0 and not 1.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        step = 1;
    });
    JobHandle b = Jobs::Schedule([&] { seenByB = step.load(); }, a);
    // Completing the later job is enough, as it cannot be done before the one it depends on.
    b.Complete();
    EXPECT_TRUE(a.IsCompleted());
    EXPECT_TRUE(b.IsCompleted());
    EXPECT_EQ(seenByB, 1);
}

TEST_F(ThreadingTest, CompleteIsIdempotentAndRunsAJobOnce) {
    std::atomic<int> runs{0};
    JobHandle h = Jobs::Schedule([&] { ++runs; });
    h.Complete();
    h.Complete();
    // A copied handle stands for the same job. Completing the copy must not run the work again.
    JobHandle copy = h;
    copy.Complete();
    EXPECT_EQ(runs, 1);
    // A handle without a job counts as completed, so it can be passed as "no dependency" or
    // completed with no check.
    JobHandle empty;
    EXPECT_TRUE(empty.IsCompleted());
    empty.Complete();
}

TEST_F(ThreadingTest, CombineCompletesWhenAllHave) {
    std::atomic<int> runs{0};
    std::vector<JobHandle> hs;
    for (int i = 0; i < 10; ++i) hs.push_back(Jobs::Schedule([&] { ++runs; }));
    JobHandle all = Jobs::Combine(hs);
    std::atomic<int> seen{-1};
    // This job depends on the combined handle alone. It can read 10 only if that handle waits for
    // all ten jobs.
    JobHandle after = Jobs::Schedule([&] { seen = runs.load(); }, all);
    after.Complete();
    EXPECT_TRUE(all.IsCompleted());
    EXPECT_EQ(seen, 10);
    // Combining nothing gives a handle that is already done, so nobody waits on an empty list for
    // ever.
    EXPECT_TRUE(Jobs::Combine({}).IsCompleted());
}

TEST_F(ThreadingTest, ParallelForCoversEveryIndexOnce) {
    // The sizes cover one index per batch, uneven divisions and a batch larger than the whole
    // range: 500 indices in batches of 7 make 71 full ones and a rest of 3.
    for (int batch : {1, 7, 64, 1000}) {
        std::vector<std::atomic<int>> hits(500);
        JobHandle h = Jobs::ParallelFor(500, batch, [&](int i) { hits[size_t(i)]++; });
        h.Complete();
        for (size_t i = 0; i < hits.size(); ++i) ASSERT_EQ(hits[i], 1) << "batch " << batch << " index " << i;
    }
    int ran = 0;
    // With no indices the body never runs, but the handle must still complete.
    Jobs::ParallelFor(0, 4, [&](int) { ++ran; }).Complete();
    EXPECT_EQ(ran, 0);
}

TEST_F(ThreadingTest, ParallelForWaitsForItsDependency) {
    std::vector<int> data(100, 0);
    JobHandle fill = Jobs::Schedule([&] {
        for (size_t i = 0; i < data.size(); ++i) data[i] = int(i);
    });
    // The -1 marks places that were never written, and it cannot be mistaken for a result, as
    // these run from 0 to 198.
    std::vector<int> doubled(100, -1);
    Jobs::ParallelFor(100, 8, [&](int i) { doubled[size_t(i)] = data[size_t(i)] * 2; }, fill).Complete();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(doubled[size_t(i)], i * 2);
}

TEST_F(ThreadingTest, InlineJobsRunAtSchedule) {
    Jobs::SetInline(true);
    const auto main = std::this_thread::get_id();
    std::vector<int> order;
    JobHandle a = Jobs::Schedule([&] { order.push_back(1); });
    EXPECT_TRUE(a.IsCompleted());
    // The handle is thrown away, yet 2 must be in the list, because inline jobs have run before
    // Schedule returns.
    Jobs::Schedule([&] { order.push_back(2); }, a);
    bool allOnMain = true;
    Jobs::ParallelFor(4, 1, [&](int i) {
        order.push_back(10 + i);
        allOnMain = allOnMain && std::this_thread::get_id() == main;
    });
    // The batches run one after another in index order, so a plain vector can record them without
    // a lock.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 10, 11, 12, 13}));
    EXPECT_TRUE(allOnMain);
}

TEST_F(ThreadingTest, ThrowingJobIsLoggedAndCountsAsDone) {
    JobHandle bad = Jobs::Schedule([] { throw std::runtime_error("job broke"); });
    std::atomic<bool> ran{false};
    // The dependent job still runs. If a failed job never counted as done, this Complete would
    // wait for ever.
    Jobs::Schedule([&] { ran = true; }, bad).Complete();
    EXPECT_TRUE(bad.IsCompleted());
    EXPECT_TRUE(ran);
    EXPECT_EQ(Logged(LogLevel::Error), 1);
}

// A small job runs at once on the calling thread once its dependency is done, a parallel-for's
// batches in order; on an unfinished dependency, or with every job sent to the workers, it goes
// to a worker like any other.
TEST_F(ThreadingTest, SmallJobsRunOnTheCallingThreadUnlessTheyMustWait) {
    const auto main = std::this_thread::get_id();
    std::vector<int> order;
    JobHandle now = Jobs::Schedule([&] { order.push_back(std::this_thread::get_id() == main ? 1 : -1); }, {}, JobSize::Small);
    EXPECT_TRUE(now.IsCompleted());
    Jobs::ParallelFor(5, 2, [&](int i) { order.push_back(std::this_thread::get_id() == main ? 10 + i : -1); }, now,
                      JobSize::Small);
    // Five indices in batches of 2 are run as 0-1, 2-3 and 4. A -1 in the list would mean that
    // some index ran on another thread.
    EXPECT_EQ(order, (std::vector<int>{1, 10, 11, 12, 13, 14}));

    // Holds the slow job back until the test lets it go, so the dependency is certain to be
    // unfinished when the small job is scheduled.
    std::atomic<bool> release{false};
    JobHandle slow = Jobs::Schedule([&] {
        while (!release) std::this_thread::yield();
    });
    std::atomic<bool> afterSlow{false};
    // Schedule must return without waiting. The slow job is released only further down on this
    // same thread, so waiting here would never end.
    JobHandle waiting = Jobs::Schedule([&] { afterSlow = true; }, slow, JobSize::Small);
    EXPECT_FALSE(afterSlow);
    release = true;
    waiting.Complete();
    EXPECT_TRUE(afterSlow);

    Jobs::SetMode(JobMode::Workers);
    std::atomic<bool> onWorker{false};
    JobHandle sent = Jobs::Schedule([&] { onWorker = std::this_thread::get_id() != main; }, {}, JobSize::Small);
    WorkerPool::WaitIdle();  // taken by a worker, as nothing here completes it
    EXPECT_TRUE(sent.IsCompleted());
    EXPECT_TRUE(onWorker);
    // Plain ints will do even on several workers, as each index belongs to one batch and no two
    // threads write the same element.
    std::vector<int> hits(50, 0);
    Jobs::ParallelFor(50, 8, [&](int i) { hits[std::size_t(i)]++; }, {}, JobSize::Small).Complete();
    EXPECT_EQ(hits, std::vector<int>(50, 1));
    // The mode is shared by all jobs in the process, so it is set back to the automatic choice for
    // the tests that follow.
    Jobs::SetMode(JobMode::Auto);
}

TEST_F(ThreadingTest, LongDependencyChainsComplete) {
    std::atomic<int> n{0};
    JobHandle h;
    // Each job depends on the one before, and only the newest handle is kept. The chain has to
    // stay alive without the older handles, and completing its end must bring all 2000 links
    // through.
    for (int i = 0; i < 2000; ++i) h = Jobs::Schedule([&] { ++n; }, h);
    h.Complete();
    EXPECT_EQ(n, 2000);
}

} // namespace
} // namespace engine::testing
