/*
 * Collects actions under a mutex and runs them in batches on the thread that calls Drain. An
 * atomic flag mirrors whether the list is empty, so an idle frame costs one load.
 */
#include "engine/base/MainThreadQueue.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <vector>

#include "engine/base/Guarded.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

struct QueueState {
    std::mutex mutex;
    std::vector<std::function<void()>> actions;
    // Written only with the mutex held, so that it agrees with the list.
    std::atomic<bool> empty{true};
};
QueueState& Q() {
    static QueueState q;
    return q;
}

} // namespace

void MainThreadQueue::Post(std::function<void()> action) {
    // Calling an empty std::function would throw, so it is not queued.
    if (!action) return;
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.actions.push_back(std::move(action));
    q.empty.store(false, std::memory_order_release);
}

std::size_t MainThreadQueue::Drain() {
    auto& q = Q();
    if (q.empty.load(std::memory_order_acquire)) return 0;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        batch.swap(q.actions);
        // Set under the same lock as the swap; done later, it could hide an action posted in
        // between.
        q.empty.store(true, std::memory_order_release);
    }
    for (auto& action : batch) RunGuarded(action, "MainThreadQueue: an action");
    return batch.size();
}

std::size_t MainThreadQueue::Pending() {
    std::lock_guard lock(Q().mutex);
    return Q().actions.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(Q().mutex);
    Q().actions.clear();
    Q().empty = true;
}

} // namespace engine
