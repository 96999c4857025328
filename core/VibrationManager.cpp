/*
 * Passes a vibration request to the native plug-in when the player's switch allows it. The switch
 * is read on each request, so a change applies from the next one, and both an error result and an
 * exception end as a logged warning.
 */
#include "core/VibrationManager.h"

#include <exception>

#include "core/SaveManager.h"
#include "engine/base/Log.h"
#include "platform/native/NativeBridge.h"

namespace Quorrel::Frolix::General::Common {

void VibrationManager::Vibrate(VibrationType type) {
    if (!SaveManager::Settings().vibration) return;
    // The handle is opened for each request and released on every way out.
    try {
        platform::NativeClass plugin(PluginClass);
        const auto result = plugin.CallStatic(PluginMethod, {static_cast<int>(type)});
        if (!result) engine::Log::Warningf("VibrationManager: {} failed: {}", PluginMethod, result.error);
    } catch (const std::exception& e) {
        engine::Log::Warningf("VibrationManager: {} failed: {}", PluginMethod, e.what());
    } catch (...) {
        engine::Log::Warningf("VibrationManager: {} failed", PluginMethod);
    }
}

void VibrationManager::Play(VibrationType type) {
    // Instance() answers null once a persistent instance has been destroyed; the request is then
    // dropped.
    if (auto* manager = Instance()) manager->Vibrate(type);
}

} // namespace Quorrel::Frolix::General::Common
