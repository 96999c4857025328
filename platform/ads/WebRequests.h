#pragma once
// Web requests, simulated: nothing leaves the machine. A request answers on the main thread (through
// the main-thread queue) as reachable or not, by the setting.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class WebRequests {
public:
    // ok, and the error text when not ok.
    using Answer = std::function<void(bool ok, const std::string& error)>;
    static void SetReachable(bool reachable);
    static bool IsReachable();
    static void Get(const std::string& url, double timeoutSeconds, Answer answer);
    static std::vector<std::string> Requested();
    static void Reset();
};

} // namespace platform
