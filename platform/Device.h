#pragma once
// What the device tells about itself, simulated: its identifier, the package that installed the
// app and the network reachability. Nothing here leaves the machine; tests set the values.
#include <string>

namespace platform {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };
const char* NetworkReachabilityName(NetworkReachability reachability);

class Device {
public:
    static std::string UniqueIdentifier();
    // Empty when the app was not installed from a store (side-loaded, or a desktop build).
    static std::string InstallerName();
    static NetworkReachability InternetReachability();

    static void SetUniqueIdentifier(std::string id);
    static void SetInstallerName(std::string name);
    static void SetInternetReachability(NetworkReachability reachability);
    static void Reset();
};

} // namespace platform
