#pragma once
// Facade of the mobile tools: owns the analytics, crash-report and remote-configuration service,
// local notifications, store review and update, sharing and the frozen-frame watchdog, each
// switched by a flag of ToolsSettings; and the tagged log that the whole game writes through.
#include <any>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/core/Messages.h"
#include "engine/core/Routine.h"
#include "services/SingletonComponent.h"
#include "services/ToolsSettings.h"

namespace platform {
enum class DependencyStatus;
}

namespace Quorrel::MobileTools {

class ToolsManager : public SingletonComponent<ToolsManager>, public engine::MessageTarget {
public:
    static constexpr const char* LogTag = "ToolsManager";

    // "[tag] message" at information, warning or error level, only while the gate is open:
    // debug mode Enabled, or EditorOnly inside the editor. A closed gate builds nothing.
    static void Log(std::string_view tag, std::string_view message);
    static void LogWarning(std::string_view tag, std::string_view message);
    static void LogError(std::string_view tag, std::string_view message);
    static bool IsLogEnabled();

    // There is no editor around our engine; tests stand in for it.
    static void SetRunningInEditor(bool inEditor) { _runningInEditor = inEditor; }
    static bool IsRunningInEditor() { return _runningInEditor; }

    void Start() override;
    void OnDestroy() override;

    bool IsToolsInitialized() const { return isToolsInitialized; }
    bool IsAnalyticsServiceInitialized() const { return isAnalyticsServiceInitialized; }
    bool IsRemoteConfigInitialized() const { return isRemoteConfigInitialized; }

    // Analytics events: dropped until the service started, and while analyticsEnabled is off.
    void AnalyticsEvent(const std::string& name);
    void AnalyticsEvent(const std::string& name, const std::string& parameterName, const std::string& value);
    void AnalyticsEvent(const std::string& name, const std::string& parameterName, const char* value);
    void AnalyticsEvent(const std::string& name, const std::string& parameterName, int value);
    void AnalyticsEvent(const std::string& name, const std::string& parameterName, double value);
    void AnalyticsEvent(const std::string& name, const std::string& parameterName, std::int64_t value);
    // Boxed values in enumeration order: strings, doubles and 64-bit integers are sent; an empty
    // box is skipped; any other type (int, bool, float) is dropped, so callers box counts as double.
    using AnalyticsParameters = std::vector<std::pair<std::string, std::any>>;
    void AnalyticsEvent(const std::string& name, const AnalyticsParameters& parameters);

    // Crash reports: dropped until the service started, and while crashReportsEnabled is off.
    void CrashReportSetCustomKey(const std::string& key, const std::string& value);
    void CrashReportLog(const std::string& message);
    void CrashReportLogException(const std::exception& exception);

    // Remote values: the service's once its defaults are installed, else the settings' default
    // entry of the same type. False (and the neutral value) when off or not found.
    bool TryGetRemoteConfig(const std::string& key, std::string& value) const;
    bool TryGetRemoteConfig(const std::string& key, bool& value) const;
    bool TryGetRemoteConfig(const std::string& key, int& value) const;
    bool TryGetRemoteConfig(const std::string& key, float& value) const;

    // Local notifications on the channel "default". The id comes back as decimal text; empty
    // while notifications are off or not set up.
    std::string SendNotification(const std::string& title, const std::string& body, engine::DateTime time,
                                 const std::string& smallIcon, const std::string& largeIcon);
    void CancelNotification(const std::string& identifier);
    // Clears the tray; `all` also cancels the scheduled ones.
    void CancelNotifications(bool all);
    bool NotificationEnabled() const { return false; }
    void NotificationActivate() {}

    enum class ReviewResult : int { None = 0, InnApp = 1, Store = 2 };
    void RequestReview(bool force, bool useStore, std::function<void(ReviewResult)> callback = {});
    void DirectlyOpen();
    std::string StorePageUrl() const;
    // A store that does not answer within updateCheckTimeout seconds counts as no update.
    void CheckAppUpdate(std::function<void(const std::string& storeUrl)> onHaveUpdate,
                        std::function<void()> onDontHaveUpdate);
    static inline float updateCheckTimeout = 5;

    using ShareCallback = std::function<void(bool success, const std::string& appName)>;
    static void ShareTextAndLink(const std::string& message, const std::string& url, ShareCallback callback);
    void OnShareCompleted(const std::string& result);
    bool ReceiveMessage(const std::string& method, const std::string& message) override;

    void StartANRManager();
    void StopANRManager();
    void MakeANR();

protected:
    void OnInitialize() override;

    // Service start-ups, each run at most once from Start when its switch is on.
    virtual void StartAnalyticsService();
    virtual void InitializeNotifications();
    virtual void InitializeAnrManager();
    // Ends the watchdog by its mode and releases its class handle.
    virtual void ShutdownAnrManager();

    bool isToolsInitialized = false;
    bool isAnalyticsServiceInitialized = false;
    bool isRemoteConfigInitialized = false;
    bool isNotificationInitialized = false;
    bool isAnrManagerInitialized = false;

private:
    void OnAnalyticsDependencies(platform::DependencyStatus status);
    void StartRemoteConfig();
    void FetchRemoteConfig();

    engine::Routine ReviewRoutine(bool force, bool useStore, std::function<void(ReviewResult)> callback);
    engine::Routine UpdateRoutine(std::function<void(const std::string&)> onHaveUpdate, std::function<void()> onDontHaveUpdate);

    static inline bool _runningInEditor = false;
    static inline ShareCallback _shareCallback;
    std::vector<std::uint64_t> _anrSubscriptions;
};

} // namespace Quorrel::MobileTools
