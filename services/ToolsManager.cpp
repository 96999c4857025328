/*
 * Gates the tagged log by the debug mode and starts the services that the settings switch on. Each
 * log call passes through Write, which asks IsLogEnabled anew.
 */
#include "services/ToolsManager.h"

#include "engine/base/Log.h"

namespace Quorrel::MobileTools {

namespace {
void Write(engine::LogLevel level, std::string_view tag, std::string_view message) {
    if (!ToolsManager::IsLogEnabled()) return;
    std::string line;
    // The extra 3 covers the brackets and the space: tag "Ads" with message "ok" gives the 8
    // characters of "[Ads] ok".
    line.reserve(tag.size() + message.size() + 3);
    line.append("[").append(tag).append("] ").append(message);
    engine::Log::Write(level, line);
}
} // namespace

bool ToolsManager::IsLogEnabled() {
    switch (ToolsSettings::Instance()->debugMode) {
    case ToolsSettings::DebugMode::Enabled: return true;
    case ToolsSettings::DebugMode::EditorOnly: return _runningInEditor;
    default: return false;
    }
}

void ToolsManager::Log(std::string_view tag, std::string_view message) { Write(engine::LogLevel::Info, tag, message); }

void ToolsManager::LogWarning(std::string_view tag, std::string_view message) {
    Write(engine::LogLevel::Warning, tag, message);
}

void ToolsManager::LogError(std::string_view tag, std::string_view message) {
    Write(engine::LogLevel::Error, tag, message);
}

void ToolsManager::OnInitialize() { engine::World::DontDestroyOnLoad(&gameObject()); }

void ToolsManager::Start() {
    // A second copy rejected by SetInstance is never initialized, so it starts no services while
    // it waits to be destroyed.
    if (!initialized || isToolsInitialized) return;
    const auto& settings = *ToolsSettings::Instance();
    if (!isAnalyticsServiceInitialized && settings.analyticsServiceEnabled) StartAnalyticsService();
    if (!isNotificationInitialized && settings.notificationEnabled) InitializeNotifications();
    if (!isAnrManagerInitialized && settings.anrSupervisor != ToolsSettings::AnrSupervisorType::Disabled)
        InitializeAnrManager();
    // Means that the start-ups were requested; the analytics service may still be waiting for its
    // dependency check.
    isToolsInitialized = true;
}

void ToolsManager::OnDestroy() {
    // Must come before the base call, which resets the instance and would make EqualsInstance
    // false.
    if (EqualsInstance(this) && isAnrManagerInitialized) ShutdownAnrManager();
    SingletonComponent<ToolsManager>::OnDestroy();
}

} // namespace Quorrel::MobileTools
