#pragma once
// The two advertising networks, simulated. Adverts load after a short delay and their outcomes are
// scripted (by default every load succeeds and every full-screen advert is watched to the end).
// The primary network reports from a worker thread of its own, the secondary one on the main thread
// through the engine's main-thread queue.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

enum class AdKind { Banner, Interstitial, Rewarded };
// How a full-screen advert ends: watched to the end, closed early, or never shown.
enum class ShowOutcome { Completed, Skipped, Failed };

// Where a full-screen advert appears. With none (headless runs, tests) the script decides at
// once; the window installs one that shows a placeholder and reports, on the main thread, how
// it ended. A scripted failure still fails before anything is shown.
using AdPresenter = std::function<void(AdKind kind, std::function<void(ShowOutcome)> done)>;
void SetAdPresenter(AdPresenter presenter);

// Scripted outcomes per kind, taken in order; an empty script means success / Completed.
class AdScript {
public:
    void ScriptLoad(AdKind kind, bool succeeds);
    void ScriptShow(AdKind kind, ShowOutcome outcome);
    bool NextLoad(AdKind kind);
    ShowOutcome NextShow(AdKind kind);
    void Clear();

private:
    std::mutex mutex_;
    std::map<AdKind, std::deque<bool>> loads_;
    std::map<AdKind, std::deque<ShowOutcome>> shows_;
};

// One thread that runs delayed jobs in due order; joined on Stop.
class DelayedWorker {
public:
    ~DelayedWorker();
    void Post(std::chrono::milliseconds delay, std::function<void()> job);
    // Waits until nothing is queued or running (tests).
    void WaitIdle();
    void Stop();

private:
    void Run();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> jobs_;
    std::thread thread_;
    bool stop_ = false;
    bool busy_ = false;
};

// The primary network's SDK. Every report comes on its worker thread.
class PrimaryAdsSdk {
public:
    struct Callbacks {
        std::function<void()> onLoaded;
        std::function<void(const std::string&)> onFailedToLoad;
        std::function<void()> onShown;
        std::function<void(const std::string&)> onFailedToShow;
        std::function<void(const std::string& type, double amount)> onRewarded;
        std::function<void()> onDismissed;
    };
    struct Request {
        std::string unitId;
        std::string age;  // empty: no age sent
    };

    static void SetLoadDelay(std::chrono::milliseconds delay);
    static AdScript& Script();
    // Consent and the age flag as the game last told them (-1 never told).
    static void SetConsent(bool consented);
    static void SetAgeRestricted(bool restricted);
    static int Consent();
    static int AgeRestricted();

    static void Load(AdKind kind, const Request& request, Callbacks callbacks);
    // Shows the loaded advert of that kind; the callbacks are those of its load.
    static void Show(AdKind kind);
    static void HideBanner();
    static void ShowBanner();
    static bool BannerVisible();
    static std::vector<Request> Requests();

    static void WaitIdle();
    // Stops the worker and forgets every advert, script and request.
    static void Reset();
};

// The secondary network's SDK: initialisation, metadata, placements; reports on the main thread.
class SecondaryAdsSdk {
public:
    struct Listener {
        std::function<void()> onInitialized;
        std::function<void(const std::string& error, const std::string& message)> onInitializeFailed;
        std::function<void(const std::string& placement)> onLoaded;
        std::function<void(const std::string& placement, const std::string& error, const std::string& message)> onFailedToLoad;
        std::function<void(const std::string& placement)> onShowStart;
        std::function<void(const std::string& placement, const std::string& error, const std::string& message)> onShowFailed;
        std::function<void(const std::string& placement, bool completed)> onShowComplete;
        std::function<void(const std::string& placement)> onBannerLoaded;
        std::function<void(const std::string& placement, const std::string& message)> onBannerError;
    };

    static void SetLoadDelay(std::chrono::milliseconds delay);
    static AdScript& Script();
    static bool IsInitialized();
    static bool IsSupported();
    static void SetSupported(bool supported);
    static void Initialize(const std::string& gameId, bool testMode, Listener listener);
    static void SetMetaData(const std::string& category, const std::string& key, const std::string& value);
    static std::string MetaData(const std::string& category, const std::string& key);
    // Placements are routed to a kind by the handler; the simulation only needs the kind for its script.
    static void Load(AdKind kind, const std::string& placement);
    static void Show(AdKind kind, const std::string& placement);
    static void SetBannerPosition(int position);
    static void ShowBanner(const std::string& placement);
    static void HideBanner();
    static bool BannerVisible();
    static void Reset();
};

} // namespace platform
