/*
 * Holds the simulated device facts in one process-wide record and hands out copies of them.
 * Getters, setters and Reset lock the same mutex, so they may be called from different threads. A
 * value that is set stays in force until its setter or Reset changes it.
 */
#include "platform/Device.h"

#include <mutex>

namespace platform {

namespace {
// A desktop build has no device id of its own; one fixed id keeps the reports of a run together.
constexpr const char* DefaultIdentifier = "frolix-desktop";

// The initialisers are the starting values; Reset repeats them, so a change here must be made
// there too.
struct DeviceState {
    std::mutex mutex;
    std::string id = DefaultIdentifier;
    std::string installer;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};
DeviceState& State() {
    static DeviceState s;
    return s;
}
} // namespace

const char* NetworkReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    // Covers a number cast to the enum that matches no case, and names it as offline.
    return "NotReachable";
}

std::string Device::UniqueIdentifier() {
    std::lock_guard lock(State().mutex);
    // Copied while the lock is held, so a later setter does not affect the caller's string.
    return State().id;
}

std::string Device::InstallerName() {
    std::lock_guard lock(State().mutex);
    return State().installer;
}

NetworkReachability Device::InternetReachability() {
    std::lock_guard lock(State().mutex);
    return State().reachability;
}

void Device::SetUniqueIdentifier(std::string id) {
    std::lock_guard lock(State().mutex);
    State().id = std::move(id);
}

void Device::SetInstallerName(std::string name) {
    std::lock_guard lock(State().mutex);
    State().installer = std::move(name);
}

void Device::SetInternetReachability(NetworkReachability reachability) {
    std::lock_guard lock(State().mutex);
    State().reachability = reachability;
}

void Device::Reset() {
    std::lock_guard lock(State().mutex);
    State().id = DefaultIdentifier;
    State().installer.clear();
    State().reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
}

} // namespace platform
