/*
 * Moves work from other threads onto the main thread. ExecuteInUpdate appends an action under
 * queueLock, and the living executor's next Update takes the whole queue in one swap and runs it
 * in the order queued. The queue is static and not tied to the component, so actions queued before
 * Initialize wait until an executor exists.
 */
#include "services/MobileEventExecutor.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Quorrel::MobileTools {
namespace {
std::mutex queueLock;
std::vector<std::function<void()>> adEventsQueue;
// Lets Update skip the lock on idle frames. It is written only while queueLock is held, so it
// keeps in step with the queue.
std::atomic<bool> adEventsQueueEmpty{true};
engine::Ref<MobileEventExecutor> instance;
} // namespace

void MobileEventExecutor::Initialize() {
    if (IsActive()) return;
    auto* go = engine::GameObject::Create("MobileEventExecutor");
    engine::World::DontDestroyOnLoad(go);
    instance = go->AddComponent<MobileEventExecutor>();
}

bool MobileEventExecutor::IsActive() { return instance.Get() != nullptr; }

void MobileEventExecutor::ExecuteInUpdate(std::function<void()> action) {
    std::lock_guard lock(queueLock);
    adEventsQueue.push_back(std::move(action));
    adEventsQueueEmpty = false;
}

// The event is captured by reference, so it must outlive the frame in which the queued call runs.
void MobileEventExecutor::InvokeInUpdate(engine::Event<>& event) {
    ExecuteInUpdate([&event] { event.Invoke(); });
}

std::size_t MobileEventExecutor::Pending() {
    std::lock_guard lock(queueLock);
    return adEventsQueue.size();
}

void MobileEventExecutor::ClearQueue() {
    std::lock_guard lock(queueLock);
    adEventsQueue.clear();
    adEventsQueueEmpty = true;
}

void MobileEventExecutor::Awake() { engine::World::DontDestroyOnLoad(&gameObject()); }

void MobileEventExecutor::Update() {
    if (adEventsQueueEmpty) return;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queueLock);
        // The actions run after the lock is released. One that calls ExecuteInUpdate therefore
        // does not block on the non-recursive mutex, and its new action waits for the next frame.
        batch.swap(adEventsQueue);
        adEventsQueueEmpty = true;
    }
    for (auto& action : batch) {
        if (!action) continue;
        // One failing report must not swallow the ones queued after it.
        try {
            action();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("MobileEventExecutor: queued action failed: ") + e.what());
        } catch (...) {
            engine::Log::Error("MobileEventExecutor: queued action failed");
        }
    }
}

void MobileEventExecutor::OnDisable() {
    // Only the registered executor clears the reference, so disabling another copy leaves IsActive
    // true.
    if (instance.Get() == this) instance.Reset();
}

} // namespace Quorrel::MobileTools
