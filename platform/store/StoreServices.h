#pragma once
// The store's review flow and update check, simulated with scripted answers on the main thread.
// A store that never answers can be scripted too; callers must not wait for it for ever.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class StoreServices {
public:
    enum class ReviewError { None, RequestFailed, LaunchFailed };
    struct UpdateInfo {
        bool requestOk = true;
        bool updateAvailable = false;
        int priority = 0;
    };

    // The store page prefix; the package identifier is appended.
    static void SetStorePagePrefix(std::string prefix);
    static std::string StorePage(const std::string& packageId);
    static void SetPackageId(std::string id);
    static const std::string& PackageId();

    static void ScriptReview(ReviewError error);
    static void ScriptUpdate(UpdateInfo info);
    // True: update checks never answer.
    static void SetUpdateSilent(bool silent);

    // Error name, empty when fine.
    static void RequestReviewFlow(std::function<void(const std::string& error)> done);
    static void LaunchReviewFlow(std::function<void(const std::string& error)> done);
    static void RequestUpdateInfo(std::function<void(const UpdateInfo&)> done);
    // What was opened in the browser or store.
    static void OpenUrl(const std::string& url);
    static std::vector<std::string> OpenedUrls();
    static void Reset();
};

} // namespace platform
