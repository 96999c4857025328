/*
 * Records each requested URL and queues an answer whose success follows one shared reachability
 * flag; the timeout is ignored.
 */
#include "platform/ads/WebRequests.h"

#include "engine/base/MainThreadQueue.h"

namespace platform {
namespace {
bool reachable = true;
std::vector<std::string> requested;
} // namespace

void WebRequests::SetReachable(bool value) { reachable = value; }
bool WebRequests::IsReachable() { return reachable; }

void WebRequests::Get(const std::string& url, double, Answer answer) {
    requested.push_back(url);
    // Taken at the call, so a later SetReachable does not change an answer already queued.
    bool ok = reachable;
    engine::MainThreadQueue::Post([ok, answer = std::move(answer)] {
        if (answer) answer(ok, ok ? std::string() : std::string("Cannot resolve destination host"));
    });
}

std::vector<std::string> WebRequests::Requested() { return requested; }

void WebRequests::Reset() {
    reachable = true;
    requested.clear();
}

} // namespace platform
