/*
 * Answers vibration calls by appending the pattern number to a mutex-guarded list, which Calls
 * copies out for inspection.
 */
#include "platform/native/VibrationPlugin.h"

#include "engine/base/Log.h"

namespace platform {

VibrationPlugin::VibrationPlugin() {
    Define("PlayVibration", {NativeArgKind::Int}, [this](const NativeArgs& args) {
        const int pattern = std::get<int>(args[0]);
        {
            // Held just for the append, so logging does not keep a reader of Calls waiting;
            // ClearCalls takes the same lock.
            std::lock_guard lock(mutex_);
            calls_.push_back(pattern);
        }
        engine::Log::Debug(fmt::format("VibrationPlugin: PlayVibration {}", pattern));
        return NativeResult::Success();
    });
}

std::vector<int> VibrationPlugin::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void VibrationPlugin::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

std::shared_ptr<VibrationPlugin> VibrationPlugin::Registered() { return NativeBridge::Find<VibrationPlugin>(kClassName); }

} // namespace platform
