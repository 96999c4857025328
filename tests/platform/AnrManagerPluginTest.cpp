/*
 * Drives the freeze watchdog through the native bridge by method name and reads its state from the
 * registered object. Real threads run, with the time unit cut to a millisecond. The watchdog has
 * to be created before it starts; it then counts one freeze per silence, and a heartbeat arms it
 * for the next.
 */
#include "platform/native/AnrManagerPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::AnrManagerPlugin;
using platform::NativeBridge;

// Waits for `pred` without making its duration part of the test: the limit only stops a hang.
template <class Pred> bool Eventually(Pred pred) {
    const auto limit = std::chrono::steady_clock::now() + 20s;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class AnrManagerPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        NativeBridge::Reset();
        // Fetched after Reset, so that the fixture holds the same object the bridge calls.
        anr = AnrManagerPlugin::Registered();
        ASSERT_TRUE(anr);
        // create counts in this unit: {5, 1} is a timeout of 5 ms and an interval of 1 ms.
        anr->SetTimeUnit(1ms);
    }
    void TearDown() override {
        anr.reset();
        NativeBridge::Reset();  // stops a watchdog still running
    }
    bool Call(const std::string& method, platform::NativeArgs args = {}) {
        return bool(NativeBridge::CallStatic(AnrManagerPlugin::kClassName, method, args));
    }

    std::shared_ptr<AnrManagerPlugin> anr;
};

TEST_F(AnrManagerPluginTest, CreateStartStopFollowTheWatchdogState) {
    EXPECT_FALSE(anr->IsCreated());
    EXPECT_FALSE(Call("start"));
    ASSERT_TRUE(Call("create", {2, 5}));
    EXPECT_TRUE(anr->IsCreated());
    EXPECT_EQ(anr->Timeout(), 2);
    EXPECT_EQ(anr->Interval(), 5);
    EXPECT_TRUE(Call("start"));
    EXPECT_TRUE(Call("start"));  // already running: no second thread
    EXPECT_TRUE(anr->IsRunning());
    EXPECT_TRUE(Call("stop"));
    EXPECT_FALSE(anr->IsRunning());
    EXPECT_TRUE(Call("stop"));
    // A stopped watchdog starts again without a new create.
    EXPECT_TRUE(Call("start"));
    EXPECT_TRUE(anr->IsRunning());
}

TEST_F(AnrManagerPluginTest, ASilentMainThreadIsOneFreezeUntilItBeatsAgain) {
    std::atomic<int> handled{0};
    anr->SetFreezeHandler([&] { ++handled; });
    ASSERT_TRUE(Call("create", {5, 1}));
    ASSERT_TRUE(Call("start"));
    ASSERT_TRUE(Eventually([&] { return anr->FreezesDetected() >= 1; }));
    // Still silent: many more windows pass, the same freeze is not reported again.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(anr->FreezesDetected(), 1);
    AnrManagerPlugin::Heartbeat();
    ASSERT_TRUE(Eventually([&] { return anr->FreezesDetected() >= 2; }));
    EXPECT_TRUE(Call("stop"));
    // Compared after stop, so no freeze can come between the two reads.
    EXPECT_EQ(handled.load(), anr->FreezesDetected());
}

TEST_F(AnrManagerPluginTest, ABeatingMainThreadIsNeverAFreeze) {
    // A 500 ms timeout against a beat about every millisecond leaves room for a slow machine.
    ASSERT_TRUE(Call("create", {500, 1}));
    std::atomic<bool> beating{true};
    std::thread mainLoop([&] {
        while (beating) {
            AnrManagerPlugin::Heartbeat();
            std::this_thread::sleep_for(1ms);
        }
    });
    ASSERT_TRUE(Call("start"));
    std::this_thread::sleep_for(30ms);
    EXPECT_TRUE(Call("stop"));
    // Cleared before join, or the loop would never end.
    beating = false;
    mainLoop.join();
    EXPECT_EQ(anr->FreezesDetected(), 0);
}

}  // namespace
