#pragma once
// Jobs on the worker pool: schedule with a dependency, combine, complete, parallel-for.
// A job starts as soon as a worker is free; Complete runs it on the calling thread when no
// worker has taken it yet, or waits for it. In inline mode (tests) Schedule runs the job at once.
// A small job (a few microseconds, such as a frame's step of a short list) runs at once on the
// calling thread when its dependency is done: handing it to a worker and waiting for it costs
// more than the job. That is the same as a worker that took it at once, so its result is too.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct JobState;
}

class JobHandle {
public:
    JobHandle() = default;  // an empty handle is complete
    // Runs or waits for the job and everything it depends on; calling it again does nothing.
    void Complete() const;
    bool IsCompleted() const;

private:
    friend class Jobs;
    explicit JobHandle(std::shared_ptr<detail::JobState> s) : _state(std::move(s)) {}
    std::shared_ptr<detail::JobState> _state;
};

enum class JobSize { Large, Small };

// Auto: small jobs on the calling thread, the rest on workers. Inline: every job at once on the
// calling thread. Workers: every job on a worker, small ones too (tests that the hand-over
// changes nothing).
enum class JobMode { Auto, Inline, Workers };

class Jobs {
public:
    // fn runs after dependsOn has completed. An exception from fn is logged and the job counts as done.
    static JobHandle Schedule(std::function<void()> fn, JobHandle dependsOn = {}, JobSize size = JobSize::Large);
    // Completes when all of the handles have.
    static JobHandle Combine(const std::vector<JobHandle>& handles);
    // fn(i) for every i in [0, count), in batches of batchSize indices per job; a small one runs
    // every batch in order on the calling thread.
    static JobHandle ParallelFor(int count, int batchSize, std::function<void(int)> fn, JobHandle dependsOn = {},
                                 JobSize size = JobSize::Large);
    static void SetMode(JobMode mode);
    static JobMode Mode();
    // On: JobMode::Inline; off: JobMode::Auto.
    static void SetInline(bool on);
    static bool IsInline();
};

} // namespace engine
