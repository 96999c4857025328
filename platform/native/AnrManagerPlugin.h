#pragma once
// The frozen-frame watchdog plug-in: a real thread that checks the main thread gives a sign of life.
// Every `interval` it opens a window of `timeout`; a window without a Heartbeat is one freeze, reported once.
// Native methods: create(int timeout, int interval) in seconds, start(), stop(), generateANR().
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/native/NativeBridge.h"

namespace platform {

class AnrManagerPlugin : public NativePlugin {
public:
    static constexpr const char* kClassName = "com.quorrel.anr.ANRManager";

    AnrManagerPlugin();
    ~AnrManagerPlugin() override;

    // The main thread's sign of life; the frame loop calls it once a frame.
    static void Heartbeat();

    // One unit of create's numbers; seconds unless a test shortens it. Set before start.
    void SetTimeUnit(std::chrono::milliseconds unit);
    // Called on the watchdog thread for each freeze found.
    void SetFreezeHandler(std::function<void()> handler);

    bool IsCreated() const;
    bool IsRunning() const;
    int Timeout() const;
    int Interval() const;
    int FreezesDetected() const;

    static std::shared_ptr<AnrManagerPlugin> Registered();

private:
    NativeResult Create(int timeout, int interval);
    NativeResult Start();
    void Stop();
    void Watch();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    bool created_ = false;
    bool stopRequested_ = false;
    int timeout_ = 0;
    int interval_ = 0;
    std::chrono::milliseconds unit_{1000};
    std::function<void()> onFreeze_;
    std::atomic<int> freezes_{0};
};

} // namespace platform
