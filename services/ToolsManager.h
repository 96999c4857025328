#pragma once
// Facade of the mobile tools: owns the analytics, crash-report and remote-configuration service,
// local notifications, store review and update, sharing and the frozen-frame watchdog, each
// switched by a flag of ToolsSettings; and the tagged log that the whole game writes through.
#include <functional>
#include <string>
#include <string_view>

#include "services/SingletonComponent.h"
#include "services/ToolsSettings.h"

namespace Quorrel::MobileTools {

class ToolsManager : public SingletonComponent<ToolsManager> {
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

protected:
    void OnInitialize() override;

    // Service start-ups, each run at most once from Start when its switch is on.
    virtual void StartAnalyticsService() {}
    virtual void InitializeNotifications() {}
    virtual void InitializeAnrManager() {}
    // Ends the watchdog by its mode and releases its class handle.
    virtual void ShutdownAnrManager() {}

    bool isToolsInitialized = false;
    bool isAnalyticsServiceInitialized = false;
    bool isRemoteConfigInitialized = false;
    bool isNotificationInitialized = false;
    bool isAnrManagerInitialized = false;

private:
    static inline bool _runningInEditor = false;
};

} // namespace Quorrel::MobileTools
