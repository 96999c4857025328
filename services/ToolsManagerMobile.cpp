// Notifications, store review and update, sharing and the frozen-frame watchdog of the tools.
#include <charconv>
#include <memory>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "platform/native/NativeBridge.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/store/StoreServices.h"
#include "services/ToolsManager.h"
#include "services/ads/MobileAdsManager.h"

namespace Quorrel::MobileTools {
namespace {
constexpr const char* kChannelId = "default";
constexpr const char* kAnrClass = "com.quorrel.anr.ANRManager";
constexpr const char* kShareClass = "com.quorrel.share.SharePlugin";

bool NotificationsOpen(bool initializedFlag) { return initializedFlag && ToolsSettings::Instance()->notificationEnabled; }
} // namespace

// Registers the channel, reports whether a notification opened the app, and then lets the send and
// cancel methods work. Until it has run, those return early, even with notificationEnabled on.
void ToolsManager::InitializeNotifications() {
    platform::NotificationCenter::Initialize();
    // An existing channel is left as it is, so changed values below take effect only where the
    // channel is not registered yet.
    if (!platform::NotificationCenter::GetChannel(kChannelId)) {
        platform::NotificationChannel channel;
        channel.id = kChannelId;
        channel.name = "Default Channel";
        channel.description = "Generic notifications";
        channel.importance = 4;
        channel.canBypassDnd = channel.canShowBadge = channel.enableLights = channel.enableVibration = true;
        channel.lockScreenVisibility = 1;
        platform::NotificationCenter::RegisterChannel(channel);
    }
    bool opened = platform::NotificationCenter::LastIntent().has_value();
    AnalyticsEvent("notification", "open_from", opened ? "true" : "false");
    Log(LogTag, fmt::format("Opened from notification - {0}", opened));
    isNotificationInitialized = true;
}

// Returns the platform's numeric id as decimal text, which CancelNotification parses back. An
// empty string means nothing was scheduled because the gate was closed.
std::string ToolsManager::SendNotification(const std::string& title, const std::string& body, engine::DateTime time,
                                           const std::string& smallIcon, const std::string& largeIcon) {
    if (!NotificationsOpen(isNotificationInitialized)) return {};
    platform::ScheduledNotification n;
    n.channelId = kChannelId;
    n.title = title;
    n.text = body;
    n.smallIcon = smallIcon;
    n.largeIcon = largeIcon;
    n.fireTime = time;
    n.autoCancel = true;
    n.intentData = title + "|" + body;
    return std::to_string(platform::NotificationCenter::Send(n));
}

void ToolsManager::CancelNotification(const std::string& identifier) {
    if (!NotificationsOpen(isNotificationInitialized)) return;
    std::int32_t id = 0;
    const char* end = identifier.data() + identifier.size();
    // from_chars must consume the whole text: "42" gives 42, while "42x" stops before end and
    // "99999999999" sets an out-of-range ec, so both are ignored. The empty string that
    // SendNotification can return is ignored too.
    auto [ptr, ec] = std::from_chars(identifier.data(), end, id);
    if (identifier.empty() || ec != std::errc() || ptr != end) return;
    platform::NotificationCenter::Cancel(id);
}

void ToolsManager::CancelNotifications(bool all) {
    if (!NotificationsOpen(isNotificationInitialized)) return;
    platform::NotificationCenter::CancelAllDisplayed();
    if (all) platform::NotificationCenter::CancelAllScheduled();
}

std::string ToolsManager::StorePageUrl() const {
    return platform::StoreServices::StorePage(platform::StoreServices::PackageId());
}

void ToolsManager::DirectlyOpen() { platform::StoreServices::OpenUrl(StorePageUrl()); }

void ToolsManager::RequestReview(bool force, bool useStore, std::function<void(ReviewResult)> callback) {
    Log(LogTag, "Store Review requested.");
    if (!ToolsSettings::Instance()->reviewEnabled) return;
    StartRoutine(ReviewRoutine(force, useStore, std::move(callback)));
}

// Runs in two stages, request and launch, each waiting for a string from the platform: empty means
// success, anything else is error text. force picks the fallback when the request fails, useStore
// when the launch fails. With force false and useStore true, a request error yields None, while a
// launch error opens the store page and yields Store. Parameters are taken by value because the
// routine outlives the RequestReview call.
engine::Routine ToolsManager::ReviewRoutine(bool force, bool useStore, std::function<void(ReviewResult)> callback) {
    // The shared optional tells "no answer yet" from an empty answer, and joint ownership keeps it
    // alive for the platform callback even if the routine has gone.
    auto answer = std::make_shared<std::optional<std::string>>();
    platform::StoreServices::RequestReviewFlow([answer](const std::string& e) { *answer = e; });
    auto answered = engine::Until([answer] { return answer->has_value(); });
    co_await answered;  // bound first: see engine/core/Routine.h
    if (!answer->value().empty()) {
        LogError(LogTag, "Android review error: " + answer->value());
        if (force) {
            Log(LogTag, "Store review failed, opening the store page directly.");
            if (callback) callback(ReviewResult::Store);
            DirectlyOpen();
        } else if (callback) {
            callback(ReviewResult::None);
        }
        co_return;
    }
    auto launched = std::make_shared<std::optional<std::string>>();
    platform::StoreServices::LaunchReviewFlow([launched](const std::string& e) { *launched = e; });
    auto ended = engine::Until([launched] { return launched->has_value(); });
    co_await ended;  // bound first: see engine/core/Routine.h
    if (!launched->value().empty()) {
        LogError(LogTag, "Android review error: " + launched->value());
        if (useStore) {
            Log(LogTag, "Store review failed, opening the store page directly.");
            DirectlyOpen();
            if (callback) callback(ReviewResult::Store);
        } else if (callback) {
            callback(ReviewResult::None);
        }
        co_return;
    }
    Log(LogTag, "Android review started.");
    if (callback) callback(ReviewResult::InnApp);
}

void ToolsManager::CheckAppUpdate(std::function<void(const std::string&)> onHaveUpdate,
                                  std::function<void()> onDontHaveUpdate) {
    if (!ToolsSettings::Instance()->appUpdateEnabled) {
        if (onDontHaveUpdate) onDontHaveUpdate();
        return;
    }
    StartRoutine(UpdateRoutine(std::move(onHaveUpdate), std::move(onDontHaveUpdate)));
}

// Races the store's answer against updateCheckTimeout. A failed request, no available update and a
// time-out all lead to onDontHaveUpdate.
engine::Routine ToolsManager::UpdateRoutine(std::function<void(const std::string&)> onHaveUpdate,
                                            std::function<void()> onDontHaveUpdate) {
    const std::string url = StorePageUrl();
    auto info = std::make_shared<std::optional<platform::StoreServices::UpdateInfo>>();
    platform::StoreServices::RequestUpdateInfo([info](const auto& i) { *info = i; });
    // A store that never answers must not hold the launch: the time-out counts as no update.
    auto timedOut = std::make_shared<bool>(false);
    // The lambda captures nothing and gets its values as parameters: those are copied into the
    // coroutine frame, while captures would die with the temporary lambda at the end of this
    // statement.
    auto timer = StartRoutine([](std::shared_ptr<bool> flag, float seconds) -> engine::Routine {
        co_await engine::RealSeconds(seconds);
        *flag = true;
    }(timedOut, updateCheckTimeout));
    auto settled = engine::Until([info, timedOut] { return info->has_value() || *timedOut; });
    co_await settled;  // bound first: see engine/core/Routine.h
    // Ends the timer when the answer came first; after a time-out, a late answer still has the
    // shared info to write to.
    StopRoutine(timer);
    // has_value comes first because after a time-out the optional may be empty and must not be
    // dereferenced. If both have arrived, the answer wins.
    if (info->has_value() && (*info)->requestOk && (*info)->updateAvailable) {
        LogWarning(LogTag, fmt::format("App have Update with priority {0}", (*info)->priority));
        if (onHaveUpdate) onHaveUpdate(url);
        co_return;
    }
    LogWarning(LogTag, "App dont have Update..");
    if (onDontHaveUpdate) onDontHaveUpdate();
    co_await engine::NextFrame();
}

void ToolsManager::ShareTextAndLink(const std::string& message, const std::string& url, ShareCallback callback) {
    // Stored before the native call, so that it is in place whenever OnShareCompleted arrives. It
    // is copied, not moved, as the failure branch below still calls the parameter.
    _shareCallback = callback;
    platform::NativeClass share(kShareClass);
    auto result = share.IsValid() ? share.CallStatic("ShareTextAndLink", {message, url})
                                  : platform::NativeResult::Failure("share plug-in is missing");
    share.Release();
    if (!result) {
        LogWarning(LogTag, "ShareTextAndLink failed with exception: " + result.error);
        if (callback) callback(false, "exception");
    }
}

void ToolsManager::OnShareCompleted(const std::string& result) {
    if (!_shareCallback) {
        LogWarning(LogTag, "OnShareCompleted failed - _shareCallback is empty!");
        return;
    }
    // "true;Mail" puts split at 4 and gives success with the app "Mail". Without a semicolon the
    // whole text is the result and the app becomes "unknown". Anything but the exact word "true"
    // counts as not shared.
    auto split = result.find(';');
    bool success = result.substr(0, split) == "true";
    std::string appName = split == std::string::npos ? "unknown" : result.substr(split + 1);
    Log(LogTag, fmt::format("OnShareCompleted result is {0}, and share app name is {1}!", success, appName));
    // The member is emptied before the call, so the callback may start another share without its
    // new callback being wiped; a repeated completion message ends at the check above.
    auto callback = std::exchange(_shareCallback, nullptr);
    callback(success, appName);
}

bool ToolsManager::ReceiveMessage(const std::string& method, const std::string& message) {
    if (method != "OnShareCompleted") return false;
    OnShareCompleted(message);
    return true;
}

void ToolsManager::InitializeAnrManager() {
    const auto& s = *ToolsSettings::Instance();
    platform::NativeClass anr(kAnrClass);
    if (!anr.CallStatic("create", {s.anrTimeout, s.anrInterval})) return;
    // Must precede StartANRManager, which does nothing while this is false. If create fails, the
    // early return leaves it false, and the start, stop and MakeANR calls stay without effect.
    isAnrManagerInitialized = true;
    if (s.anrSupervisor == ToolsSettings::AnrSupervisorType::Always) {
        StartANRManager();
        return;
    }
    auto* ads = MobileAdsManager::Instance();
    if (!ads) return;
    // The handlers hold a Ref rather than this and ask it for the manager when an ad event fires;
    // if Get returns null they do nothing.
    engine::Ref<ToolsManager> self(this);
    auto start = [self] {
        if (auto* t = self.Get()) t->StartANRManager();
    };
    auto stop = [self] {
        if (auto* t = self.Get()) t->StopANRManager();
    };
    _anrSubscriptions = {ads->OnInterstitialAdShowing.Subscribe(start), ads->OnRewardAdShowing.Subscribe(start),
                         ads->OnInterstitialAdClosed.Subscribe(stop), ads->OnInterstitialAdFailedToShown.Subscribe(stop),
                         ads->OnRewardAdClosed.Subscribe(stop), ads->OnRewardAdFailedToShown.Subscribe(stop)};
}

void ToolsManager::ShutdownAnrManager() {
    const auto mode = ToolsSettings::Instance()->anrSupervisor;
    if (mode == ToolsSettings::AnrSupervisorType::Always) StopANRManager();
    // The list is empty if the ad events were not subscribed, as in Always mode; the size check
    // keeps the index loop off it.
    if (auto* ads = MobileAdsManager::Instance(); ads && _anrSubscriptions.size() == 6) {
        engine::Event<>* events[] = {&ads->OnInterstitialAdShowing, &ads->OnRewardAdShowing,
                                     &ads->OnInterstitialAdClosed, &ads->OnInterstitialAdFailedToShown,
                                     &ads->OnRewardAdClosed, &ads->OnRewardAdFailedToShown};
        // An event and its subscription share an index, so 2 is OnInterstitialAdClosed in both
        // lists. Adding an event means changing both lists in the same order, the size check and
        // the loop bound.
        for (int i = 0; i < 6; ++i) events[i]->Unsubscribe(_anrSubscriptions[i]);
    }
    _anrSubscriptions.clear();
}

void ToolsManager::StartANRManager() {
    if (isAnrManagerInitialized) platform::NativeBridge::CallStatic(kAnrClass, "start");
}
void ToolsManager::StopANRManager() {
    if (isAnrManagerInitialized) platform::NativeBridge::CallStatic(kAnrClass, "stop");
}
void ToolsManager::MakeANR() {
    if (isAnrManagerInitialized) platform::NativeBridge::CallStatic(kAnrClass, "generateANR");
}

} // namespace Quorrel::MobileTools
