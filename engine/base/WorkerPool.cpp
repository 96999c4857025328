/*
 * Runs tasks on a fixed set of threads that share one queue, one mutex and a count of unfinished
 * tasks. Run adds a task and wakes a worker; the worker takes the oldest, runs it unlocked and
 * lowers the count, and the last one to finish releases WaitIdle. In inline mode a task bypasses
 * the queue and the count and runs in the caller.
 */
#include "engine/base/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Guarded.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

thread_local bool t_worker = false;

void RunTask(const std::function<void()>& fn) { RunGuarded(fn, "WorkerPool: a task"); }

class Pool {
public:
    // Workers check _stop before the queue, so tasks still queued are dropped and only running
    // ones are waited for.
    ~Pool() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        for (auto& t : _threads) t.join();
    }

    void Run(std::function<void()> fn) {
        {
            std::lock_guard lock(_mutex);
            if (_threads.empty()) Start();
            _tasks.push_back(std::move(fn));
            // Counted when queued, not when started, so WaitIdle cannot slip through while a task
            // waits in the queue.
            ++_outstanding;
        }
        _wake.notify_one();
    }

    void WaitIdle() {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [&] { return _outstanding == 0; });
    }

    int Count() {
        std::lock_guard lock(_mutex);
        return _threads.empty() ? Size() : int(_threads.size());
    }

    std::atomic<bool> inlineMode{false};

private:
    // One hardware thread is left over for the caller: 6 give 5 workers, while an unknown count of
    // 0 gives -1, raised to 2.
    static int Size() { return std::clamp(int(std::thread::hardware_concurrency()) - 1, 2, 8); }

    void Start() {
        for (int i = 0; i < Size(); ++i) _threads.emplace_back([this] { Loop(); });
    }

    void Loop() {
        t_worker = true;
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [&] { return _stop || !_tasks.empty(); });
            if (_stop) return;
            auto fn = std::move(_tasks.front());
            _tasks.pop_front();
            // Tasks run without the lock, so others proceed in parallel and a task may itself call
            // Run.
            lock.unlock();
            RunTask(fn);
            fn = nullptr;  // captured state dies before the task counts as done
            lock.lock();
            if (--_outstanding == 0) _idle.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::deque<std::function<void()>> _tasks;
    std::vector<std::thread> _threads;
    int _outstanding = 0;
    bool _stop = false;
};

Pool& P() {
    static Pool p;
    return p;
}

} // namespace

void WorkerPool::Run(std::function<void()> fn) {
    if (!fn) return;
    if (P().inlineMode) RunTask(fn);
    else P().Run(std::move(fn));
}

void WorkerPool::WaitIdle() {
    if (t_worker) {
        Log::Error("WorkerPool: WaitIdle called on a worker thread");
        return;
    }
    P().WaitIdle();
}

void WorkerPool::SetInline(bool on) { P().inlineMode = on; }
bool WorkerPool::IsInline() { return P().inlineMode; }
int WorkerPool::ThreadCount() { return P().Count(); }
bool WorkerPool::OnWorkerThread() { return t_worker; }

} // namespace engine
