#include "engine/base/Jobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "engine/base/Guarded.h"
#include "engine/base/Log.h"
#include "engine/base/WorkerPool.h"

namespace engine {
namespace detail {

enum : int { Pending = 0, Running = 1, Done = 2 };

void RunLogged(const std::function<void()>& fn) { RunGuarded(fn, "Jobs: a job"); }

struct JobState {
    bool combined = false;                          // joins deps, runs nothing
    std::function<void()> fn;
    std::vector<std::shared_ptr<JobState>> deps;    // kept by a combined handle, dropped by a job once done
    std::atomic<int> phase{Pending};
    std::mutex mutex;
    std::condition_variable done;

    bool IsDone() const {
        if (phase.load(std::memory_order_acquire) == Done) return true;
        if (!combined) return false;
        // A combined handle is done as soon as all it joins are.
        for (const auto& d : deps)
            if (!d->IsDone()) return false;
        return true;
    }

    // Runs the job when nobody has started it, else waits until it is done.
    void Execute() {
        int expected = Pending;
        if (phase.compare_exchange_strong(expected, Running, std::memory_order_acq_rel)) {
            for (const auto& d : deps) d->Execute();
            if (fn) RunLogged(fn);
            if (!combined) {
                fn = nullptr;
                deps.clear();  // a long chain of handles must not keep every finished job alive
            }
            {
                std::lock_guard lock(mutex);
                phase.store(Done, std::memory_order_release);
            }
            done.notify_all();
            return;
        }
        if (expected == Done) return;
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return phase.load(std::memory_order_acquire) == Done; });
    }
};

} // namespace detail

namespace {
std::atomic<JobMode> g_mode{JobMode::Auto};

// A small job whose dependency is done needs no state of its own: it runs now and its handle
// is the empty, completed one.
bool RunsNow(JobSize size, const JobHandle& dependsOn) {
    return size == JobSize::Small && g_mode.load(std::memory_order_relaxed) == JobMode::Auto && dependsOn.IsCompleted();
}

std::shared_ptr<detail::JobState> Make(std::function<void()> fn, std::vector<std::shared_ptr<detail::JobState>> deps) {
    auto s = std::make_shared<detail::JobState>();
    s->combined = !fn;
    s->fn = std::move(fn);
    s->deps = std::move(deps);
    return s;
}
} // namespace

void JobHandle::Complete() const {
    if (_state) _state->Execute();
}

bool JobHandle::IsCompleted() const { return !_state || _state->IsDone(); }

JobHandle Jobs::Schedule(std::function<void()> fn, JobHandle dependsOn, JobSize size) {
    if (RunsNow(size, dependsOn)) {
        if (fn) detail::RunLogged(fn);
        return {};
    }
    std::vector<std::shared_ptr<detail::JobState>> deps;
    if (dependsOn._state) deps.push_back(dependsOn._state);
    auto s = Make(fn ? std::move(fn) : [] {}, std::move(deps));
    if (g_mode.load(std::memory_order_relaxed) == JobMode::Inline) s->Execute();
    else WorkerPool::Run([s] { s->Execute(); });
    return JobHandle(s);
}

JobHandle Jobs::Combine(const std::vector<JobHandle>& handles) {
    std::vector<std::shared_ptr<detail::JobState>> deps;
    for (const auto& h : handles)
        if (h._state) deps.push_back(h._state);
    if (deps.empty()) return {};
    return JobHandle(Make(nullptr, std::move(deps)));
}

JobHandle Jobs::ParallelFor(int count, int batchSize, std::function<void(int)> fn, JobHandle dependsOn,
                             JobSize size) {
    if (count <= 0 || !fn) return Combine({dependsOn});
    batchSize = std::max(1, batchSize);
    if (RunsNow(size, dependsOn)) {
        // Batch by batch, as workers taking them in turn would.
        for (int begin = 0; begin < count; begin += batchSize) {
            const int end = std::min(count, begin + batchSize);
            detail::RunLogged([&] {
                for (int i = begin; i < end; ++i) fn(i);
            });
        }
        return {};
    }
    auto body = std::make_shared<std::function<void(int)>>(std::move(fn));
    std::vector<JobHandle> batches;
    batches.reserve(size_t((count + batchSize - 1) / batchSize));
    for (int begin = 0; begin < count; begin += batchSize) {
        const int end = std::min(count, begin + batchSize);
        batches.push_back(Schedule(
            [body, begin, end] {
                for (int i = begin; i < end; ++i) (*body)(i);
            },
            dependsOn));
    }
    return Combine(batches);
}

void Jobs::SetMode(JobMode mode) { g_mode = mode; }
JobMode Jobs::Mode() { return g_mode; }
void Jobs::SetInline(bool on) { g_mode = on ? JobMode::Inline : JobMode::Auto; }
bool Jobs::IsInline() { return g_mode == JobMode::Inline; }

} // namespace engine
