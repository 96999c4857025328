/*
 * Holds scripted store answers in one process-wide state and hands them to callers through the
 * main thread queue, so a callback does not run inside the request itself. Each request copies its
 * answer when made; scripting a new one, or Reset, does not alter answers already queued.
 */
#include "platform/store/StoreServices.h"

#include "engine/base/MainThreadQueue.h"

namespace platform {
namespace {
struct State {
    std::string prefix = "market://details?id=";
    std::string packageId = "com.quorrel.frolix";
    StoreServices::ReviewError review = StoreServices::ReviewError::None;
    StoreServices::UpdateInfo update;
    bool updateSilent = false;
    std::vector<std::string> opened;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void StoreServices::SetStorePagePrefix(std::string prefix) { S().prefix = std::move(prefix); }
std::string StoreServices::StorePage(const std::string& packageId) { return S().prefix + packageId; }
void StoreServices::SetPackageId(std::string id) { S().packageId = std::move(id); }
// Refers into the shared state: a later SetPackageId or Reset changes what the caller sees, so
// copy it to keep it.
const std::string& StoreServices::PackageId() { return S().packageId; }
void StoreServices::ScriptReview(ReviewError error) { S().review = error; }
void StoreServices::ScriptUpdate(UpdateInfo info) { S().update = info; }
void StoreServices::SetUpdateSilent(bool silent) { S().updateSilent = silent; }

void StoreServices::RequestReviewFlow(std::function<void(const std::string&)> done) {
    // Only RequestFailed fails this step. With LaunchFailed the request succeeds, and the error
    // shows up in LaunchReviewFlow instead.
    std::string error = S().review == ReviewError::RequestFailed ? "REVIEW_REQUEST_FAILED" : "";
    engine::MainThreadQueue::Post([done = std::move(done), error] { done(error); });
}

void StoreServices::LaunchReviewFlow(std::function<void(const std::string&)> done) {
    std::string error = S().review == ReviewError::LaunchFailed ? "REVIEW_LAUNCH_FAILED" : "";
    engine::MainThreadQueue::Post([done = std::move(done), error] { done(error); });
}

void StoreServices::RequestUpdateInfo(std::function<void(const UpdateInfo&)> done) {
    // `done` is dropped without being called, so the caller needs its own time limit.
    if (S().updateSilent) return;
    UpdateInfo info = S().update;
    engine::MainThreadQueue::Post([done = std::move(done), info] { done(info); });
}

void StoreServices::OpenUrl(const std::string& url) { S().opened.push_back(url); }
std::vector<std::string> StoreServices::OpenedUrls() { return S().opened; }
void StoreServices::Reset() { S() = State{}; }

} // namespace platform
