/*
 * Watches for a stalled main thread by comparing a heartbeat count at the two ends of a timed
 * window on its own thread. The constructor publishes the native methods; create must succeed
 * before start, which launches Watch, and stop or destruction ends it. One mutex guards the
 * settings, the thread and the stop flag, and the condition variable cuts a wait short on stop.
 */
#include "platform/native/AnrManagerPlugin.h"

#include "engine/base/Log.h"

namespace platform {
namespace {

// Shared by all instances, since Heartbeat is static. Only a change in the count matters, so
// relaxed ordering is enough.
std::atomic<std::uint64_t> g_heartbeats{0};

}  // namespace

// The handlers read their arguments by position and type unchecked, because FindMethod has already
// matched count and kinds.
AnrManagerPlugin::AnrManagerPlugin() {
    Define("create", {NativeArgKind::Int, NativeArgKind::Int},
           [this](const NativeArgs& a) { return Create(std::get<int>(a[0]), std::get<int>(a[1])); });
    Define("start", {}, [this](const NativeArgs&) { return Start(); });
    Define("stop", {}, [this](const NativeArgs&) {
        Stop();
        return NativeResult::Success();
    });
    Define("generateANR", {}, [this](const NativeArgs&) {
        std::chrono::milliseconds freeze;
        {
            // Held only to copy the figures: sleeping with it would block Watch, which must retake
            // the mutex after each wait.
            std::lock_guard lock(mutex_);
            // Long enough to span a whole watch window whatever the phase.
            freeze = unit_ * (timeout_ + interval_ + 1);
        }
        engine::Log::Warning("ANRManager: freezing the calling thread on request");
        std::this_thread::sleep_for(freeze);
        return NativeResult::Success();
    });
}

AnrManagerPlugin::~AnrManagerPlugin() { Stop(); }

void AnrManagerPlugin::Heartbeat() { g_heartbeats.fetch_add(1, std::memory_order_relaxed); }

void AnrManagerPlugin::SetTimeUnit(std::chrono::milliseconds unit) {
    std::lock_guard lock(mutex_);
    unit_ = unit;
}

void AnrManagerPlugin::SetFreezeHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    onFreeze_ = std::move(handler);
}

bool AnrManagerPlugin::IsCreated() const {
    std::lock_guard lock(mutex_);
    return created_;
}

bool AnrManagerPlugin::IsRunning() const {
    std::lock_guard lock(mutex_);
    return thread_.joinable();
}

int AnrManagerPlugin::Timeout() const {
    std::lock_guard lock(mutex_);
    return timeout_;
}

int AnrManagerPlugin::Interval() const {
    std::lock_guard lock(mutex_);
    return interval_;
}

int AnrManagerPlugin::FreezesDetected() const { return freezes_.load(); }

// May be called while the watch runs; the new figures count from its next wait.
NativeResult AnrManagerPlugin::Create(int timeout, int interval) {
    if (timeout <= 0 || interval <= 0)
        return NativeResult::Failure(fmt::format("create needs a positive timeout and interval, got {} and {}", timeout, interval));
    std::lock_guard lock(mutex_);
    timeout_ = timeout;
    interval_ = interval;
    created_ = true;
    return NativeResult::Success();
}

NativeResult AnrManagerPlugin::Start() {
    std::lock_guard lock(mutex_);
    if (!created_) return NativeResult::Failure("start before create");
    if (thread_.joinable()) return NativeResult::Success();
    // Still true after an earlier Stop, and would end the new thread at once.
    stopRequested_ = false;
    thread_ = std::thread([this] { Watch(); });
    return NativeResult::Success();
}

void AnrManagerPlugin::Stop() {
    std::thread running;
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
        // Taken out under the lock but joined outside it, since Watch needs the mutex to see the
        // flag. The freeze handler must not call Stop: it would join its own thread.
        running = std::move(thread_);
    }
    wake_.notify_all();
    if (running.joinable()) running.join();
}

void AnrManagerPlugin::Watch() {
    std::unique_lock lock(mutex_);
    // The heartbeat count of the freeze last reported, so one long freeze is one report.
    std::optional<std::uint64_t> reported;
    auto stopping = [this] { return stopRequested_; };
    while (!stopRequested_) {
        const std::uint64_t seen = g_heartbeats.load(std::memory_order_relaxed);
        if (wake_.wait_for(lock, unit_ * timeout_, stopping)) break;
        const std::uint64_t now = g_heartbeats.load(std::memory_order_relaxed);
        // With the count stuck at 120, the first window reports and later ones do not; after a
        // beat makes it 121, a new stall reports again. The empty optional lets a stall at count 0
        // be reported too.
        if (now == seen && reported != now) {
            reported = now;
            ++freezes_;
            const int timeout = timeout_;
            std::function<void()> handler = onFreeze_;
            // Released so that the handler can call methods that lock this mutex, such as Timeout.
            lock.unlock();
            engine::Log::Errorf("ANRManager: the main thread gave no sign of life for {} s", timeout);
            if (handler) handler();
            lock.lock();
            continue;  // watch again at once: the freeze may last
        }
        if (wake_.wait_for(lock, unit_ * interval_, stopping)) break;
    }
}

std::shared_ptr<AnrManagerPlugin> AnrManagerPlugin::Registered() { return NativeBridge::Find<AnrManagerPlugin>(kClassName); }

} // namespace platform
