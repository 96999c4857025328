// ToolsManager: the analytics, crash-report and remote-configuration service.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/base/Localization.h"
#include "engine/core/Task.h"
#include "platform/Analytics.h"
#include "platform/Device.h"
#include "services/ToolsManager.h"

namespace Quorrel::MobileTools {

namespace {

// The service's asynchronous calls as tasks; their continuations run on the main thread.
engine::Task<platform::DependencyStatus> CheckDependenciesAsync() {
    // The callback holds its own copy of the source because the answer may come after this
    // function has returned. That copy completes the task handed out here.
    engine::TaskSource<platform::DependencyStatus> source;
    platform::AnalyticsApp::CheckAndFixDependencies([source](platform::DependencyStatus s) mutable { source.TrySetResult(s); });
    return source.task();
}

// An exception thrown by the platform call itself leaves this function directly and does not
// become a task result, so callers that must survive it wrap the call in a try block.
engine::Task<platform::AsyncOutcome> SetDefaultsAsync(
    const std::vector<std::pair<std::string, platform::ConfigDefault>>& defaults) {
    engine::TaskSource<platform::AsyncOutcome> source;
    platform::RemoteConfig::SetDefaultsAsync(defaults, [source](platform::AsyncOutcome o) mutable { source.TrySetResult(o); });
    return source.task();
}

// The age is in seconds; 0 accepts no cached values.
engine::Task<platform::AsyncOutcome> FetchAsync(double maxCacheAgeSeconds) {
    engine::TaskSource<platform::AsyncOutcome> source;
    platform::RemoteConfig::FetchAsync(maxCacheAgeSeconds, [source](platform::AsyncOutcome o) mutable { source.TrySetResult(o); });
    return source.task();
}

engine::Task<bool> ActivateAsync() {
    engine::TaskSource<bool> source;
    platform::RemoteConfig::ActivateAsync([source](bool changed) mutable { source.TrySetResult(changed); });
    return source.task();
}

// Runs fn with the task's result when it ends. The continuation holds the task weakly: a task
// that never ends (its answer dropped by a reset) must not keep itself alive.
template <class T, class F>
void WhenDone(const engine::Task<T>& task, F fn) {
    // Until the answer arrives, the source copy held by the platform callback keeps the shared
    // state alive. Callers may therefore pass a temporary task and need not store it.
    std::weak_ptr<engine::detail::TaskShared<T>> weak = task.shared();
    task.OnCompleted([weak, fn = std::move(fn)]() mutable {
        // The task is rebuilt from the shared state just to read its result. If that state is
        // already gone, fn is not called.
        if (auto shared = weak.lock()) fn(engine::Task<T>(shared).Result());
    });
}

// typeid on a reference to a polymorphic object gives the dynamic type, so a std::runtime_error
// passed as std::exception is still reported under its own name. Namespaces are kept, unlike in
// ShortTypeName.
std::string TypeNameOf(const std::exception& e) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                     std::free);
    // The returned string is built before the demangled buffer is freed. If demangling fails, the
    // mangled name is used.
    return status == 0 && demangled ? demangled.get() : typeid(e).name();
}

// Returns a pointer into the settings' own list, so use it at once and do not keep it:
// ResetInstance or a change to the list would leave it dangling.
const ToolsSettings::RemoteConfigValue* FindDefault(const std::string& key) {
    for (const auto& entry : ToolsSettings::Instance()->remoteConfigValueDefaults)
        if (entry.key == key) return &entry;
    return nullptr;
}

// Step 3 of a read: the first default entry of that key, when it has the type asked for.
template <class T>
bool ReadDefault(const std::string& key, ToolsSettings::RemoteConfigType type, T ToolsSettings::RemoteConfigValue::*field,
                 T& value) {
    const auto* entry = FindDefault(key);
    // Types must match exactly, with no conversion: an Int entry of 3 read as float gives false. A
    // later entry of the same key with the right type is not tried either.
    if (!entry || entry->type != type) return false;
    // The member pointer picks the field that belongs to T, such as intValue for an int read.
    value = entry->*field;
    return true;
}

// A typed read: off gives false; once the defaults are installed the service answers every key;
// before that the first default entry of the key, when it has the type asked for.
template <class T, class FromService>
bool ReadRemote(bool remoteConfigInitialized, const std::string& key, T& value, ToolsSettings::RemoteConfigType type,
                T ToolsSettings::RemoteConfigValue::*field, FromService fromService) {
    // The output is overwritten even when the read fails: an int preset to 5 comes back as 0. A
    // caller with a fallback of its own must apply it after seeing false.
    value = T{};
    if (!ToolsSettings::Instance()->remoteConfigEnabled) return false;
    if (remoteConfigInitialized) {
        // The result is true whatever the service returns, so from here on a caller cannot tell an
        // unknown key from a known one by the return value.
        value = fromService(platform::RemoteConfig::GetValue(key));
        return true;
    }
    return ReadDefault(key, type, field, value);
}

} // namespace

void ToolsManager::StartAnalyticsService() {
    // The answer may come after the manager has been destroyed. The Ref then gives null and the
    // answer is dropped, where a captured this would dangle.
    engine::Ref<ToolsManager> self(this);
    WhenDone(CheckDependenciesAsync(), [self](platform::DependencyStatus status) {
        if (ToolsManager* manager = self.Get()) manager->OnAnalyticsDependencies(status);
    });
}

// Continues the start-up once the dependency check has answered. Any status but Available ends it
// here: events and crash reports stay gated, and remote configuration is not started.
void ToolsManager::OnAnalyticsDependencies(platform::DependencyStatus status) {
    if (status != platform::DependencyStatus::Available) {
        isAnalyticsServiceInitialized = false;
        LogError(LogTag, std::string("Could not resolve all analytics service dependencies: ") +
                             platform::DependencyStatusName(status));
        return;
    }
    // Opens the gate that the event and crash-report methods check before they pass anything on.
    isAnalyticsServiceInitialized = true;
    platform::AnalyticsApp::CreateDefaultApp();
    // Both services get the same id, so their records of one device carry the same user id.
    const std::string deviceId = platform::Device::UniqueIdentifier();
    platform::CrashReporter::SetUserId(deviceId);
    platform::Analytics::SetUserId(deviceId);
    // The user properties are analytics data too: they follow the analytics switch like events.
    if (ToolsSettings::Instance()->analyticsEnabled) {
        platform::Analytics::SetUserProperty("system_language", engine::Localization::SystemLanguageName());
        platform::Analytics::SetUserProperty("installer_name", platform::Device::InstallerName());
        platform::Analytics::SetUserProperty("internet_reachability",
                                             platform::NetworkReachabilityName(platform::Device::InternetReachability()));
    }
    // Started only on this path, so remote configuration depends on the dependency check having
    // succeeded.
    StartRemoteConfig();
}

// Hands the settings' defaults to the service first and fetches only when that task has ended.
// Until then ReadRemote answers from the settings.
void ToolsManager::StartRemoteConfig() {
    const auto& settings = *ToolsSettings::Instance();
    if (!settings.remoteConfigEnabled) {
        isRemoteConfigInitialized = false;
        return;
    }
    std::vector<std::pair<std::string, platform::ConfigDefault>> defaults;
    for (const auto& entry : settings.remoteConfigValueDefaults) {
        bool seen = false;
        // With the entries speed = 1 and speed = 2, only 1 is sent. FindDefault also stops at the
        // first entry, so a key has the same default before and after the installation.
        for (const auto& d : defaults) seen = seen || d.first == entry.key;
        if (seen) continue;  // the first entry of a key wins
        // Each case passes the field of the entry's own type, so the service receives a typed
        // default and not text.
        switch (entry.type) {
        case ToolsSettings::RemoteConfigType::String: defaults.emplace_back(entry.key, entry.stringValue); break;
        case ToolsSettings::RemoteConfigType::Bool: defaults.emplace_back(entry.key, entry.boolValue); break;
        case ToolsSettings::RemoteConfigType::Int: defaults.emplace_back(entry.key, entry.intValue); break;
        case ToolsSettings::RemoteConfigType::Float: defaults.emplace_back(entry.key, entry.floatValue); break;
        }
    }
    engine::Task<platform::AsyncOutcome> task;
    // Catches only what the call throws while starting; how the operation ends is delivered
    // through the task.
    try {
        task = SetDefaultsAsync(defaults);
    } catch (const std::exception& e) {
        LogError(LogTag, std::string("Setting remote config defaults failed: ") + e.what());
        isRemoteConfigInitialized = false;
        return;
    }
    engine::Ref<ToolsManager> self(this);
    WhenDone(task, [self](platform::AsyncOutcome) {
        ToolsManager* manager = self.Get();
        if (!manager) return;
        Log(LogTag, "Remote config defaults set.");
        // Switches reads from the settings to the service. This happens before the fetch, so reads
        // do not wait for the network.
        manager->isRemoteConfigInitialized = true;
        manager->FetchRemoteConfig();
    });
}

// Runs in three steps: fetch, look at the status of the last fetch, and activate the values if it
// succeeded. The steps after the fetch run in continuations, so this method returns before any new
// value is in use.
void ToolsManager::FetchRemoteConfig() {
    Log(LogTag, "Fetching remote config data...");
    engine::Task<platform::AsyncOutcome> task;
    try {
        task = FetchAsync(0);  // always fresh values
    } catch (const std::exception& e) {
        LogError(LogTag, std::string("Fetching remote config data failed: ") + e.what());
        // Sends reads back to the settings' defaults. A fetch that starts and fails later leaves
        // the flag set, and the service goes on answering.
        isRemoteConfigInitialized = false;
        return;
    }
    // Captures no manager because it uses only static functions, so it can still run after the
    // manager has been destroyed.
    WhenDone(task, [](platform::AsyncOutcome outcome) {
        switch (outcome) {
        case platform::AsyncOutcome::Canceled: Log(LogTag, "Fetch remote config data canceled."); break;
        case platform::AsyncOutcome::Faulted: LogError(LogTag, "Fetch remote config data encountered an error."); break;
        case platform::AsyncOutcome::Completed: Log(LogTag, "Fetch remote config data completed successfully!"); break;
        }
        // The outcome says how the task ended and is only logged. The fetch status read here
        // decides whether to activate: a Completed task with status Failure logs an error and
        // activates nothing.
        const platform::ConfigInfo info = platform::RemoteConfig::Info();
        switch (info.lastFetchStatus) {
        case platform::LastFetchStatus::Pending: Log(LogTag, "Latest Fetch call still pending."); break;
        case platform::LastFetchStatus::Failure:
            // Only these two reasons are logged; any other failure reason passes silently.
            if (info.lastFetchFailureReason == platform::FetchFailureReason::Throttled)
                LogError(LogTag, "Fetch throttled until " + info.throttledEndTime.ToString());
            else if (info.lastFetchFailureReason == platform::FetchFailureReason::Error)
                LogError(LogTag, "Fetch failed for unknown reason");
            break;
        case platform::LastFetchStatus::Success: {
            // The delivered flag is ignored, so the line is logged whether it is true or false.
            WhenDone(ActivateAsync(), [](bool) {
                Log(LogTag, "Remote data loaded and ready (last fetch time " +
                                platform::RemoteConfig::Info().fetchTime.ToString() + ").");
            });
            break;
        }
        }
    });
}

void ToolsManager::AnalyticsEvent(const std::string& name) {
    // The settings switch is read on each call, so changing it in memory takes effect with the
    // next event.
    if (!isAnalyticsServiceInitialized || !ToolsSettings::Instance()->analyticsEnabled) return;
    platform::Analytics::LogEvent(name);
}

void ToolsManager::AnalyticsEvent(const std::string& name, const std::string& parameterName, const std::string& value) {
    if (!isAnalyticsServiceInitialized || !ToolsSettings::Instance()->analyticsEnabled) return;
    platform::Analytics::LogEvent(name, {{parameterName, value}});
}

// Turns a null pointer into empty text; without this overload, null would reach the std::string
// constructor, which does not allow it.
void ToolsManager::AnalyticsEvent(const std::string& name, const std::string& parameterName, const char* value) {
    AnalyticsEvent(name, parameterName, std::string(value ? value : ""));
}

// Needed for plain int arguments: converting to double and to std::int64_t rank equally, so the
// call would be ambiguous without this overload.
void ToolsManager::AnalyticsEvent(const std::string& name, const std::string& parameterName, int value) {
    AnalyticsEvent(name, parameterName, static_cast<std::int64_t>(value));
}

void ToolsManager::AnalyticsEvent(const std::string& name, const std::string& parameterName, double value) {
    if (!isAnalyticsServiceInitialized || !ToolsSettings::Instance()->analyticsEnabled) return;
    platform::Analytics::LogEvent(name, {{parameterName, value}});
}

void ToolsManager::AnalyticsEvent(const std::string& name, const std::string& parameterName, std::int64_t value) {
    if (!isAnalyticsServiceInitialized || !ToolsSettings::Instance()->analyticsEnabled) return;
    platform::Analytics::LogEvent(name, {{parameterName, value}});
}

// Repacks the boxes in their given order. Skipped boxes do not hold back the event: a string, an
// empty box and an int give an event with one parameter, and an empty list still sends the name.
void ToolsManager::AnalyticsEvent(const std::string& name, const AnalyticsParameters& parameters) {
    if (!isAnalyticsServiceInitialized || !ToolsSettings::Instance()->analyticsEnabled) return;
    std::vector<platform::AnalyticsParameter> sent;
    for (const auto& [key, box] : parameters) {
        if (!box.has_value()) continue;
        // any_cast with a pointer gives null on a type mismatch and does not throw, so the tests
        // can be chained. A boxed string literal is stored as const char*, not std::string, and
        // needs its own case.
        if (const auto* s = std::any_cast<std::string>(&box)) sent.push_back({key, *s});
        else if (const auto* c = std::any_cast<const char*>(&box)) sent.push_back({key, std::string(*c ? *c : "")});
        else if (const auto* d = std::any_cast<double>(&box)) sent.push_back({key, *d});
        else if (const auto* l = std::any_cast<std::int64_t>(&box)) sent.push_back({key, *l});
    }
    platform::Analytics::LogEvent(name, sent);
}

void ToolsManager::CrashReportSetCustomKey(const std::string& key, const std::string& value) {
    // Crash reports have a switch of their own but share the service flag with analytics, so they
    // work with analyticsEnabled off.
    if (!isAnalyticsServiceInitialized || !ToolsSettings::Instance()->crashReportsEnabled) return;
    platform::CrashReporter::SetCustomKey(key, value);
}

void ToolsManager::CrashReportLog(const std::string& message) {
    if (!isAnalyticsServiceInitialized || !ToolsSettings::Instance()->crashReportsEnabled) return;
    platform::CrashReporter::Log(message);
}

void ToolsManager::CrashReportLogException(const std::exception& exception) {
    if (!isAnalyticsServiceInitialized || !ToolsSettings::Instance()->crashReportsEnabled) return;
    // Sends the type name and the what() text as plain strings; the exception object itself is not
    // handed over.
    platform::CrashReporter::LogException(TypeNameOf(exception), exception.what());
}

// The type of the output argument selects the overload. Each one gives ReadRemote the matching
// entry type, the settings field and the conversion for the service's value.
bool ToolsManager::TryGetRemoteConfig(const std::string& key, std::string& value) const {
    return ReadRemote(isRemoteConfigInitialized, key, value, ToolsSettings::RemoteConfigType::String,
                      &ToolsSettings::RemoteConfigValue::stringValue, [](const platform::ConfigValue& v) { return v.StringValue(); });
}

bool ToolsManager::TryGetRemoteConfig(const std::string& key, bool& value) const {
    return ReadRemote(isRemoteConfigInitialized, key, value, ToolsSettings::RemoteConfigType::Bool,
                      &ToolsSettings::RemoteConfigValue::boolValue, [](const platform::ConfigValue& v) { return v.BooleanValue(); });
}

bool ToolsManager::TryGetRemoteConfig(const std::string& key, int& value) const {
    // The service's integer is narrowed to int, so remote values for such keys must stay within
    // int's range.
    return ReadRemote(isRemoteConfigInitialized, key, value, ToolsSettings::RemoteConfigType::Int,
                      &ToolsSettings::RemoteConfigValue::intValue,
                      [](const platform::ConfigValue& v) { return static_cast<int>(v.LongValue()); });
}

bool ToolsManager::TryGetRemoteConfig(const std::string& key, float& value) const {
    // The service delivers a double, which is rounded to the nearest float; 0.1 read this way does
    // not equal the double 0.1.
    return ReadRemote(isRemoteConfigInitialized, key, value, ToolsSettings::RemoteConfigType::Float,
                      &ToolsSettings::RemoteConfigValue::floatValue,
                      [](const platform::ConfigValue& v) { return static_cast<float>(v.DoubleValue()); });
}

} // namespace Quorrel::MobileTools
