// Vibration: the switch gates the plug-in call, each type passes its number, and a failing
// plug-in never reaches the caller.
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/SaveManager.h"
#include "core/VibrationManager.h"
#include "platform/native/NativeBridge.h"
#include "platform/native/VibrationPlugin.h"
#include "tests/core/CoreTest.h"

namespace {

using namespace Quorrel::Frolix::General::Common;

// Accepts the same one-integer call as a working plug-in but throws from the handler, so the error
// starts inside the bridge call.
class ThrowingPlugin : public platform::NativePlugin {
public:
    ThrowingPlugin() {
        Define("PlayVibration", {platform::NativeArgKind::Int},
               [](const platform::NativeArgs&) -> platform::NativeResult { throw std::runtime_error("no motor"); });
    }
};

class VibrationTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The bridge is shared by the whole process, so it is reset before and after each test;
        // otherwise a plug-in registered by one test would still be there for the next.
        platform::NativeBridge::Reset();
    }
    void TearDown() override {
        platform::NativeBridge::Reset();
        CoreTest::TearDown();
    }
    // No test registers this plug-in, so it has to be in place again after Reset().
    static std::vector<int> Calls() { return platform::VibrationPlugin::Registered()->Calls(); }
};

TEST_F(VibrationTest, EachTypePassesItsNumber) {
    for (auto type : {VibrationType::Tap, VibrationType::Click, VibrationType::Punch, VibrationType::Explosion,
                      VibrationType::Good, VibrationType::Bad})
        VibrationManager::Play(type);
    // The numbers follow the order of the list above, so both the mapping and the call order are
    // checked.
    EXPECT_EQ(Calls(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(platform::NativeBridge::OpenHandles(), 0) << "a handle per request, released";
}

TEST_F(VibrationTest, SwitchedOffNothingReachesThePlugin) {
    SaveManager::Settings().vibration = false;
    VibrationManager::Play(VibrationType::Explosion);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(VibrationTest, AFailingPluginIsLoggedAndContained) {
    // Takes the place of the working plug-in under the same class name.
    platform::NativeBridge::Register(VibrationManager::PluginClass, std::make_shared<ThrowingPlugin>());
    EXPECT_NO_THROW(VibrationManager::Play(VibrationType::Bad));
    // Either level will do, as long as the failure leaves some trace in the log.
    EXPECT_GE(engine::Log::Count(engine::LogLevel::Warning) + engine::Log::Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(platform::NativeBridge::OpenHandles(), 0);

    // Second case: with no plug-in under that name, playing must still return normally and leave
    // no handle open.
    platform::NativeBridge::Unregister(VibrationManager::PluginClass);
    EXPECT_NO_THROW(VibrationManager::Play(VibrationType::Tap));
    EXPECT_EQ(platform::NativeBridge::OpenHandles(), 0);
}

} // namespace
