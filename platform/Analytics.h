#pragma once
// The analytics, crash-report and remote-configuration service, simulated offline. Events and
// crash reports are appended as JSON lines to files in the data folder; remote values come from
// a local JSON file. Asynchronous calls answer through the main-thread queue, so their callbacks
// run on the main thread at the next frame, as the game expects.
//
// Tests and headless runs script the outcomes (dependency status, fetch result).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/DateTime.h"

namespace platform {

// How an asynchronous call of the service ended.
enum class AsyncOutcome { Completed, Faulted, Canceled };

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// The service's app object and its dependency check.
class AnalyticsApp {
public:
    // Answers on the main thread (next frame) with the scripted status, Available by default.
    static void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);
    static void CreateDefaultApp();
    static bool IsCreated();

    static void ScriptDependencyStatus(DependencyStatus status);
    // Forgets the app, every script and every value of the three facilities (tests).
    static void Reset();
};

using AnalyticsValue = std::variant<std::string, std::int64_t, double>;
struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

class Analytics {
public:
    static constexpr const char* EventsFile = "analytics_events.jsonl";

    static void SetUserId(const std::string& id);
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {});
};

class CrashReporter {
public:
    static constexpr const char* ReportsFile = "crash_reports.jsonl";

    static void SetUserId(const std::string& id);
    static void SetCustomKey(const std::string& key, const std::string& value);
    // Kept for the next report.
    static void Log(const std::string& message);
    // Writes a non-fatal report with the custom keys and the log lines gathered since the last one.
    static void LogException(const std::string& type, const std::string& message);
};

// One remote value: the service keeps text and converts on reading; an unknown key reads empty.
class ConfigValue {
public:
    ConfigValue() = default;
    explicit ConfigValue(std::string text) : _text(std::move(text)) {}

    const std::string& StringValue() const { return _text; }
    bool BooleanValue() const;       // "true" or "1" (any case) is true
    std::int64_t LongValue() const;  // 0 when the text is not a whole number
    double DoubleValue() const;      // 0 when the text is not a number

private:
    std::string _text;
};

using ConfigDefault = std::variant<std::string, bool, int, float>;

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Unknown, Error, Throttled };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Unknown;
    engine::DateTime throttledEndTime;  // universal time
    engine::DateTime fetchTime;         // universal time of the last successful fetch
};

// What the next fetch does instead of reading the file (tests, headless scripts).
struct FetchScript {
    AsyncOutcome outcome = AsyncOutcome::Completed;
    LastFetchStatus status = LastFetchStatus::Success;
    FetchFailureReason reason = FetchFailureReason::Unknown;
    engine::DateTime throttledEndTime;
    std::map<std::string, std::string> values;  // fetched on success
};

class RemoteConfig {
public:
    // The "server" side: a JSON object of key to value in the data folder.
    static constexpr const char* ValuesFile = "remote_config.json";

    // Each throws std::logic_error before the default app exists, as the service does.
    static void SetDefaultsAsync(const std::vector<std::pair<std::string, ConfigDefault>>& defaults,
                                 std::function<void(AsyncOutcome)> done);
    // Reads the values file: present and an object gives Success, otherwise Failure with Error.
    static void FetchAsync(double maxCacheAgeSeconds, std::function<void(AsyncOutcome)> done);
    // Makes the fetched values the active ones; the answer says whether anything changed.
    static void ActivateAsync(std::function<void(bool)> done);

    // The active value, else the default, else an empty value.
    static ConfigValue GetValue(const std::string& key);
    static ConfigInfo Info();

    static void ScriptNextFetch(FetchScript script);
    // The default that SetDefaultsAsync will throw with (tests), or none.
    static void ScriptDefaultsFailure(std::optional<std::string> message);
};

} // namespace platform
