/*
 * Keeps one process-wide ServiceState behind a mutex and answers the analytics, crash and
 * configuration calls from it. Events and crash reports combine the stored ids, keys and log lines
 * and go straight to disk through AppendLine. Configuration values move in steps: SetDefaultsAsync
 * fills the defaults, FetchAsync fills a waiting set, ActivateAsync copies that set to the active
 * one, and GetValue reads active before defaults, so a fetch has no visible effect until it is
 * activated. CreateDefaultApp must come before SetDefaultsAsync and FetchAsync. State changes
 * happen inside the call itself; just the callback waits for the main-thread queue.
 */
#include "platform/Analytics.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <mutex>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/Clock.h"
#include "engine/base/DataFolder.h"
#include "engine/base/FileStore.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

// One mutex guards the fields below. It is not recursive, so code that holds it must not call a
// method that locks it again, such as IsCreated or GetValue.
struct ServiceState {
    std::mutex mutex;
    bool appCreated = false;
    DependencyStatus dependencyStatus = DependencyStatus::Available;

    std::string analyticsUserId;
    std::string crashUserId;
    // A vector keeps the keys in the order they were first set, which is also their order in a
    // report.
    std::vector<std::pair<std::string, std::string>> customKeys;
    std::vector<std::string> pendingLogs;

    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> active;
    bool fetchedPending = false;  // fetched values not yet activated
    ConfigInfo info;
    // Used up by one fetch, while defaultsFailure stays until it is replaced or Reset clears it.
    std::optional<FetchScript> nextFetch;
    std::optional<std::string> defaultsFailure;
};

ServiceState& State() {
    // A function-local static is built on first use, and its construction is thread-safe, so the
    // service also works when called during another unit's static initialisation.
    static ServiceState s;
    return s;
}

std::string Now() { return engine::Clock::NowUtc().ToIso8601(0); }

// One JSON line per record; the files are logs, so appending is enough (no rename dance).
void AppendLine(const char* fileName, const Json& record) {
    const auto path = engine::DataFolder::File(fileName);
    // Callers hold the state mutex, so two records cannot mix within a line. Binary mode keeps the
    // line end a bare newline on Windows too.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (!out) {
        engine::Log::Errorf("Analytics: cannot append to {}", path.string());
        return;
    }
    // An indent of -1 puts the record on one line, and line breaks inside strings are escaped. The
    // replace handler swaps invalid UTF-8 for U+FFFD, where the default handler would throw.
    out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

// Turns a default into the text form that fetched values have, so ConfigValue can convert both
// alike: true becomes "true", 5 becomes "5", and 2.0f becomes "2.0", which DoubleValue reads as 2
// but LongValue as 0.
std::string DefaultText(const ConfigDefault& value) {
    struct Visitor {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return Json(f).dump(); }
    };
    return std::visit(Visitor{}, value);
}

// Strings are taken as they are, because dump would add quotes. A number 5 gives "5", true gives
// "true", and a nested object gives its compact JSON text.
std::string ValueText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

// Reads appCreated without locking: the caller must already hold the mutex, and locking here would
// deadlock.
void RequireApp(const char* call) {
    if (!State().appCreated) throw std::logic_error(std::string(call) + ": the default app has not been created");
}

} // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached just for a value outside the enum; without a default label the compiler can warn
    // when a new status has no case.
    return "UnavailableOther";
}

void AnalyticsApp::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    DependencyStatus status;
    {
        // The status is copied at the time of the call, so scripting another one before the
        // callback runs does not change this answer.
        std::lock_guard lock(State().mutex);
        status = State().dependencyStatus;
    }
    engine::MainThreadQueue::Post([done = std::move(done), status] {
        if (done) done(status);
    });
}

void AnalyticsApp::CreateDefaultApp() {
    std::lock_guard lock(State().mutex);
    State().appCreated = true;
}

bool AnalyticsApp::IsCreated() {
    std::lock_guard lock(State().mutex);
    return State().appCreated;
}

void AnalyticsApp::ScriptDependencyStatus(DependencyStatus status) {
    std::lock_guard lock(State().mutex);
    State().dependencyStatus = status;
}

void AnalyticsApp::Reset() {
    auto& s = State();
    // One lock covers the whole reset, so no other thread sees a half-cleared service. Callbacks
    // already posted still run, with the values they captured.
    std::lock_guard lock(s.mutex);
    s.appCreated = false;
    s.dependencyStatus = DependencyStatus::Available;
    s.analyticsUserId.clear();
    s.crashUserId.clear();
    s.customKeys.clear();
    s.pendingLogs.clear();
    s.defaults.clear();
    s.fetched.clear();
    s.active.clear();
    s.fetchedPending = false;
    s.info = {};
    s.nextFetch.reset();
    s.defaultsFailure.reset();
}

void Analytics::SetUserId(const std::string& id) {
    std::lock_guard lock(State().mutex);
    State().analyticsUserId = id;
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
    std::lock_guard lock(State().mutex);
    // The user id is read at the moment of writing, so a record written before SetUserId carries
    // an empty user.
    AppendLine(EventsFile, Json{{"time", Now()}, {"user", State().analyticsUserId}, {"property", name}, {"value", value}});
}

void Analytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    Json params = Json::object();
    // The visitor keeps the type, so a number is written as a JSON number and text in quotes. With
    // a repeated name the later value replaces the earlier one.
    for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    std::lock_guard lock(State().mutex);
    AppendLine(EventsFile, Json{{"time", Now()}, {"user", State().analyticsUserId}, {"event", name}, {"parameters", params}});
}

void CrashReporter::SetUserId(const std::string& id) {
    std::lock_guard lock(State().mutex);
    State().crashUserId = id;
}

void CrashReporter::SetCustomKey(const std::string& key, const std::string& value) {
    std::lock_guard lock(State().mutex);
    auto& keys = State().customKeys;
    // An existing key is updated in place and keeps its position: setting a, b, then a again
    // leaves a first, with the new value.
    auto it = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == key; });
    if (it != keys.end()) it->second = value;
    else keys.emplace_back(key, value);
}

void CrashReporter::Log(const std::string& message) {
    std::lock_guard lock(State().mutex);
    State().pendingLogs.push_back(message);
}

void CrashReporter::LogException(const std::string& type, const std::string& message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    Json keys = Json::object();
    // Custom keys are copied and stay for later reports, while the log lines are cleared below
    // once this report has been handed to AppendLine.
    for (const auto& [k, v] : s.customKeys) keys[k] = v;
    AppendLine(ReportsFile, Json{{"time", Now()},
                                 {"user", s.crashUserId},
                                 {"fatal", false},
                                 {"type", type},
                                 {"message", message},
                                 {"keys", keys},
                                 {"logs", s.pendingLogs}});
    s.pendingLogs.clear();
}

bool ConfigValue::BooleanValue() const {
    std::string lower = _text;
    // tolower is undefined for negative values other than EOF, so the bytes are taken as unsigned
    // char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower == "true" || lower == "1";
}

std::int64_t ConfigValue::LongValue() const {
    std::int64_t value = 0;
    const char* end = _text.data() + _text.size();
    // The whole text must be consumed: "42" gives 42, while "42px" stops at the p, so ptr differs
    // from end and the answer is 0. Empty text, leading spaces, a plus sign and values beyond 64
    // bits also give 0.
    auto [ptr, ec] = std::from_chars(_text.data(), end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}

double ConfigValue::DoubleValue() const {
    double value = 0;
    const char* end = _text.data() + _text.size();
    // Same whole-text rule as LongValue: "1.5" gives 1.5 and "1.5x" gives 0. from_chars ignores
    // the locale, so the decimal sign is a point everywhere.
    auto [ptr, ec] = std::from_chars(_text.data(), end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}

void RemoteConfig::SetDefaultsAsync(const std::vector<std::pair<std::string, ConfigDefault>>& defaults,
                                    std::function<void(AsyncOutcome)> done) {
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        // Both checks throw to the caller before the old defaults are cleared, so a refused call
        // changes nothing and its callback is not posted.
        RequireApp("SetDefaultsAsync");
        if (s.defaultsFailure) throw std::runtime_error(*s.defaultsFailure);
        s.defaults.clear();
        for (const auto& [key, value] : defaults) s.defaults.emplace(key, DefaultText(value));  // first one wins
    }
    // Posted after the lock is released; the callback runs without it and may call the service
    // again.
    engine::MainThreadQueue::Post([done = std::move(done)] {
        if (done) done(AsyncOutcome::Completed);
    });
}

void RemoteConfig::FetchAsync(double /*maxCacheAgeSeconds: every fetch reads afresh here*/,
                              std::function<void(AsyncOutcome)> done) {
    auto& s = State();
    AsyncOutcome outcome = AsyncOutcome::Completed;
    {
        std::lock_guard lock(s.mutex);
        RequireApp("FetchAsync");
        // A waiting script takes the place of the values file for this one fetch. Either way new
        // values land in fetched and leave active alone.
        if (s.nextFetch) {
            FetchScript script = std::move(*s.nextFetch);
            // A moved-from optional still holds a value, so without this reset the next fetch
            // would replay an emptied script.
            s.nextFetch.reset();
            outcome = script.outcome;
            s.info.lastFetchStatus = script.status;
            s.info.lastFetchFailureReason = script.reason;
            s.info.throttledEndTime = script.throttledEndTime;
            // Any other status leaves fetched and fetchedPending as they were, so values from an
            // earlier fetch can still be activated. Outcome and status come from the script
            // separately and need not agree.
            if (script.status == LastFetchStatus::Success) {
                s.fetched = std::move(script.values);
                s.fetchedPending = true;
                s.info.fetchTime = engine::Clock::NowUtc();
            }
        } else {
            std::string text;
            Json values;
            bool ok = false;
            const auto status = engine::FileStore::Read(engine::DataFolder::File(ValuesFile), text);
            if (status == engine::ReadStatus::Missing) {
                // The simulated server has no values of its own: it answers, and the defaults stay.
                values = Json::object();
                ok = true;
            } else if (status == engine::ReadStatus::Ok) {
                try {
                    values = Json::parse(text);
                    // Valid JSON that is not an object, such as [1, 2], also counts as a failed
                    // fetch, without a warning.
                    ok = values.is_object();
                } catch (const nlohmann::json::exception& e) {
                    engine::Log::Warningf("RemoteConfig: {} is not JSON: {}", ValuesFile, e.what());
                }
            }
            if (ok) {
                // The answer replaces the whole set, so a key gone from the file falls back to its
                // default after activation. With a missing file the set becomes empty.
                s.fetched.clear();
                for (auto it = values.begin(); it != values.end(); ++it) s.fetched[it.key()] = ValueText(it.value());
                s.fetchedPending = true;
                s.info.lastFetchStatus = LastFetchStatus::Success;
                s.info.lastFetchFailureReason = FetchFailureReason::Unknown;
                s.info.fetchTime = engine::Clock::NowUtc();
            } else {
                // An unreadable answer: the fetch fails and the defaults stay in force.
                s.info.lastFetchStatus = LastFetchStatus::Failure;
                s.info.lastFetchFailureReason = FetchFailureReason::Error;
                outcome = AsyncOutcome::Faulted;
            }
        }
    }
    engine::MainThreadQueue::Post([done = std::move(done), outcome] {
        if (done) done(outcome);
    });
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    bool changed = false;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        if (s.fetchedPending) {
            // The answer compares contents: fetching the same values again gives false, and so
            // does activating twice without a fetch in between.
            changed = s.active != s.fetched;
            s.active = s.fetched;
            s.fetchedPending = false;
        }
    }
    engine::MainThreadQueue::Post([done = std::move(done), changed] {
        if (done) done(changed);
    });
}

ConfigValue RemoteConfig::GetValue(const std::string& key) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // An active entry wins over the default even when its text is empty.
    if (auto it = s.active.find(key); it != s.active.end()) return ConfigValue(it->second);
    if (auto it = s.defaults.find(key); it != s.defaults.end()) return ConfigValue(it->second);
    return ConfigValue();
}

ConfigInfo RemoteConfig::Info() {
    std::lock_guard lock(State().mutex);
    return State().info;
}

void RemoteConfig::ScriptNextFetch(FetchScript script) {
    std::lock_guard lock(State().mutex);
    State().nextFetch = std::move(script);
}

void RemoteConfig::ScriptDefaultsFailure(std::optional<std::string> message) {
    std::lock_guard lock(State().mutex);
    State().defaultsFailure = std::move(message);
}

} // namespace platform
