/*
 * Records each share call and sends its outcome back as a bridge message, at once or when Answer
 * is called later. One mutex guards the list and the pending flag, since calls and queries may
 * come from different threads.
 */
#include "platform/native/SharePlugin.h"

#include "engine/base/Log.h"

namespace platform {

SharePlugin::SharePlugin() {
    Define("ShareTextAndLink", {NativeArgKind::String, NativeArgKind::String}, [this](const NativeArgs& args) {
        {
            std::lock_guard lock(mutex_);
            shares_.push_back({std::get<std::string>(args[0]), std::get<std::string>(args[1])});
            pending_ = true;
        }
        engine::Log::Info(fmt::format("SharePlugin: share '{}' with link '{}'", std::get<std::string>(args[0]),
                                      std::get<std::string>(args[1])));
        // The block above has released the mutex by now; Answer locks it again, and a std::mutex
        // must not be locked twice by one thread.
        if (answerAtOnce) Answer(answer);
        return NativeResult::Success();
    });
}

std::vector<SharePlugin::Share> SharePlugin::Shares() const {
    std::lock_guard lock(mutex_);
    return shares_;
}

void SharePlugin::ClearShares() {
    std::lock_guard lock(mutex_);
    shares_.clear();
    pending_ = false;
}

bool SharePlugin::HasPending() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

bool SharePlugin::Answer(const std::string& result) {
    {
        std::lock_guard lock(mutex_);
        if (!pending_) return false;
        // Cleared before sending and outside the send's path, so a sink that calls back into the
        // plug-in finds the mutex free and no share waiting.
        pending_ = false;
    }
    NativeBridge::SendMessage(callbackObject, callbackMethod, result);
    return true;
}

std::shared_ptr<SharePlugin> SharePlugin::Registered() { return NativeBridge::Find<SharePlugin>(kClassName); }

} // namespace platform
