#pragma once
// The vibration plug-in: the device has no motor here, so it records each "PlayVibration" with its pattern number.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/native/NativeBridge.h"

namespace platform {

class VibrationPlugin : public NativePlugin {
public:
    static constexpr const char* kClassName = "com.quorrel.vibration.VibrationPlugin";

    VibrationPlugin();

    // The pattern numbers played, oldest first.
    std::vector<int> Calls() const;
    void ClearCalls();

    // The one the bridge answers with now; nullptr when another plug-in replaced it.
    static std::shared_ptr<VibrationPlugin> Registered();

private:
    mutable std::mutex mutex_;
    std::vector<int> calls_;
};

} // namespace platform
