#pragma once
// Jobs on the worker pool: schedule with a dependency, combine, complete, parallel-for.
// A job starts as soon as a worker is free; Complete runs it on the calling thread when no
// worker has taken it yet, or waits for it. In inline mode (tests) Schedule runs the job at once.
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

class Jobs {
public:
    // fn runs after dependsOn has completed. An exception from fn is logged and the job counts as done.
    static JobHandle Schedule(std::function<void()> fn, JobHandle dependsOn = {});
    // Completes when all of the handles have.
    static JobHandle Combine(const std::vector<JobHandle>& handles);
    // fn(i) for every i in [0, count), in batches of batchSize indices per job.
    static JobHandle ParallelFor(int count, int batchSize, std::function<void(int)> fn, JobHandle dependsOn = {});
    static void SetInline(bool on);
    static bool IsInline();
};

} // namespace engine
