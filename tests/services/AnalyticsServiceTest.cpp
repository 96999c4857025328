/*
 * Checks how the tools manager reads remote configuration and sends analytics events and crash
 * reports, against simulated platform services. Startup is a chain of answers that needs frames to
 * advance. Until the defaults are installed, reads come from the entries in the settings;
 * afterwards the service answers, with fetched values taking the place of defaults. Events and
 * crash reports are written to the data folder as JSON lines, which the tests read back. The
 * services are static, so tests that loop over several cases reset them on each pass.
 */
#include <any>
#include <cstdint>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "tests/services/ServicesFixture.h"

namespace {

using namespace Quorrel::MobileTools;
using Type = ToolsSettings::RemoteConfigType;

class AnalyticsServiceTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        settings = ToolsSettings::Instance();
        // An entry has a slot for each type, and the slot that matches its declared type is the
        // one that counts. The key "i" appears twice on purpose, with 7 and then 9, to show which
        // entry wins.
        settings->remoteConfigValueDefaults = {
            {"s", Type::String, "txt", false, 0, 0}, {"b", Type::Bool, "", true, 0, 0}, {"i", Type::Int, "", false, 7, 0},
            {"f", Type::Float, "", false, 0, 2.5f},  {"i", Type::Int, "", false, 9, 0},
        };
    }
    // Runs no frames, so a test can read while the service has not answered yet.
    ToolsManager* Tools() { return engine::GameObject::Create("tools")->AddComponent<ToolsManager>(); }
    // Start, dependency check, defaults, fetch and activation each answer a frame later.
    ToolsManager* StartedTools() {
        auto* tools = Tools();
        // Five steps at a frame each would need five frames; the sixth is a spare.
        Frames(6);
        return tools;
    }

    // Tests that reset the settings call Instance() again instead of using this pointer.
    ToolsSettings* settings = nullptr;
};

TEST_F(AnalyticsServiceTest, ShippedDefaultsKeepTheGameAsWithoutTheService) {
    // Drops the entries made in SetUp, so the reads below see the defaults the game ships with.
    ToolsSettings::ResetInstance();
    auto* tools = Tools();  // not started: reads come from the settings asset
    struct IntKey {
        const char* key;
        int value;
    };
    for (const auto& [key, expected] : {IntKey{"adsControlType", 1}, IntKey{"interstitialCounter", 2},
                                        IntKey{"interstitialCounterPuzzle", 5}, IntKey{"interstitialTimer", 60},
                                        IntKey{"interstitialTimerPuzzle", 60}}) {
        // The start value differs from every expected one, so a read that leaves the variable
        // alone fails the check.
        int value = -1;
        EXPECT_TRUE(tools->TryGetRemoteConfig(key, value)) << key;
        EXPECT_EQ(value, expected) << key;
    }
    for (const char* key : {"usePreReviewRequest", "useShowSharePopup"}) {
        bool value = false;
        EXPECT_TRUE(tools->TryGetRemoteConfig(key, value)) << key;
        EXPECT_TRUE(value) << key;
    }
    EXPECT_EQ(ToolsSettings::Instance()->saveFileKey, ToolsSettings::DefaultSaveFileKey);
}

TEST_F(AnalyticsServiceTest, ReadsBeforeTheServiceAnswerUseTheDefaultEntryOfTheSameType) {
    auto* tools = Tools();
    std::string s = "x";
    bool b = true;
    int i = -1;
    float f = -1;
    EXPECT_TRUE(tools->TryGetRemoteConfig("s", s));
    EXPECT_EQ(s, "txt");
    EXPECT_TRUE(tools->TryGetRemoteConfig("b", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(tools->TryGetRemoteConfig("i", i));
    EXPECT_EQ(i, 7);  // the first of two entries
    EXPECT_TRUE(tools->TryGetRemoteConfig("f", f));
    EXPECT_FLOAT_EQ(f, 2.5f);

    // Another type than the entry's, or no entry: false with the neutral value.
    EXPECT_FALSE(tools->TryGetRemoteConfig("b", i));
    // The variable still held 7 from the read above. A failed read therefore writes the neutral
    // value and does not leave the old one, so callers cannot preset a fallback of their own.
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(tools->TryGetRemoteConfig("i", b));
    EXPECT_FALSE(b);
    EXPECT_FALSE(tools->TryGetRemoteConfig("i", f));
    EXPECT_EQ(f, 0);
    EXPECT_FALSE(tools->TryGetRemoteConfig("i", s));
    EXPECT_EQ(s, "");
    EXPECT_FALSE(tools->TryGetRemoteConfig("I", i));  // keys are case-sensitive
}

TEST_F(AnalyticsServiceTest, RemoteConfigOffAnswersFalseEvenWithAnEntry) {
    // Set before the manager starts, so remote configuration is not brought up. The switch also
    // outranks the settings entries: "i" has the value 7 there, yet the read gives false and 0.
    settings->remoteConfigEnabled = false;
    auto* tools = StartedTools();
    int i = -1;
    bool b = true;
    EXPECT_FALSE(tools->TryGetRemoteConfig("i", i));
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(tools->TryGetRemoteConfig("b", b));
    EXPECT_FALSE(b);
    EXPECT_FALSE(tools->IsRemoteConfigInitialized());
}

TEST_F(AnalyticsServiceTest, FetchedValuesReplaceTheDefaults) {
    // The stream does not create missing folders, and the file has to exist before the fetch
    // during startup.
    std::filesystem::create_directories(dir);
    std::ofstream(dir / platform::RemoteConfig::ValuesFile) << R"({"i":11,"s":"remote"})";
    auto* tools = StartedTools();
    ASSERT_TRUE(tools->IsRemoteConfigInitialized());
    int i = 0;
    std::string s;
    bool b = false;
    EXPECT_TRUE(tools->TryGetRemoteConfig("i", i));
    EXPECT_EQ(i, 11);
    EXPECT_TRUE(tools->TryGetRemoteConfig("s", s));
    EXPECT_EQ(s, "remote");
    // The file has no "b", so this value comes from the installed defaults: a fetch replaces the
    // keys it brings and leaves the others.
    EXPECT_TRUE(tools->TryGetRemoteConfig("b", b));
    EXPECT_TRUE(b);
    // Once the defaults are installed the service answers every key.
    EXPECT_TRUE(tools->TryGetRemoteConfig("unknown", i));
    // The settings fallback answers false for a key it lacks, but the service answers true with 0.
    // After startup, a true result does not prove that the key exists.
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[ToolsManager] Fetch remote config data completed successfully!"));
}

TEST_F(AnalyticsServiceTest, FailedFetchesKeepTheDefaultsReadable) {
    // The outcome tells how the asynchronous call ended, while status and reason are what the
    // service says about the fetch. The log line follows the latter two: a call that Completed
    // with status Failure still logs an error, and one that was Canceled with status Pending logs
    // plain information.
    struct Case {
        platform::AsyncOutcome outcome;
        platform::LastFetchStatus status;
        platform::FetchFailureReason reason;
        engine::LogLevel level;
        const char* line;
    };
    const Case cases[] = {
        {platform::AsyncOutcome::Faulted, platform::LastFetchStatus::Failure, platform::FetchFailureReason::Error,
         engine::LogLevel::Error, "[ToolsManager] Fetch failed for unknown reason"},
        {platform::AsyncOutcome::Completed, platform::LastFetchStatus::Failure, platform::FetchFailureReason::Throttled,
         engine::LogLevel::Error, "[ToolsManager] Fetch throttled until 2030-01-02 03:04:05"},
        {platform::AsyncOutcome::Canceled, platform::LastFetchStatus::Pending, platform::FetchFailureReason::Unknown,
         engine::LogLevel::Info, "[ToolsManager] Latest Fetch call still pending."},
    };
    for (const auto& c : cases) {
        // Each case needs a service that has not started, so everything is reset; the data folder
        // and the single entry then have to be set up again.
        Reset();
        engine::DataFolder::Set(dir);
        lines.clear();
        ToolsSettings::Instance()->remoteConfigValueDefaults = {{"i", Type::Int, "", false, 7, 0}};
        platform::FetchScript script;
        script.outcome = c.outcome;
        script.status = c.status;
        script.reason = c.reason;
        // Every field has a different number, so a swapped one would show in the throttled line,
        // which prints 2030-01-02 03:04:05.
        script.throttledEndTime = engine::DateTime::FromParts(2030, 1, 2, 3, 4, 5);
        // The script applies to the next fetch, so it must be in place before the manager starts.
        platform::RemoteConfig::ScriptNextFetch(script);
        auto* tools = StartedTools();
        int i = 0;
        EXPECT_TRUE(tools->TryGetRemoteConfig("i", i)) << c.line;
        EXPECT_EQ(i, 7) << c.line;
        EXPECT_TRUE(Logged(c.level, c.line)) << c.line;
    }
}

TEST_F(AnalyticsServiceTest, DefaultsThatCannotBeInstalledLeaveTheSettingsEntries) {
    platform::RemoteConfig::ScriptDefaultsFailure("no store");
    auto* tools = StartedTools();
    // Analytics comes up without remote configuration: a failure at the defaults ends that part of
    // the chain alone, and reads stay with the settings entries.
    EXPECT_TRUE(tools->IsAnalyticsServiceInitialized());
    EXPECT_FALSE(tools->IsRemoteConfigInitialized());
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[ToolsManager] Setting remote config defaults failed: no store"));
    int i = 0;
    EXPECT_TRUE(tools->TryGetRemoteConfig("i", i));
    EXPECT_EQ(i, 7);
}

TEST_F(AnalyticsServiceTest, UnresolvedDependenciesStartNothing) {
    // The dependency check comes before both services, so a bad answer here keeps both from
    // starting.
    platform::AnalyticsApp::ScriptDependencyStatus(platform::DependencyStatus::UnavailableOther);
    auto* tools = StartedTools();
    EXPECT_FALSE(tools->IsAnalyticsServiceInitialized());
    EXPECT_FALSE(tools->IsRemoteConfigInitialized());
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "[ToolsManager] Could not resolve all analytics service dependencies: UnavailableOther"));
    tools->AnalyticsEvent("open_game");
    // The missing file shows that the event was dropped and that no user properties were sent
    // during startup either.
    EXPECT_FALSE(std::filesystem::exists(dir / platform::Analytics::EventsFile));
}

TEST_F(AnalyticsServiceTest, EventsWaitForTheServiceAndTheSwitch) {
    auto* tools = Tools();
    // Events sent too early are dropped, not queued: "before" is missing from the result although
    // the service answers a few frames later.
    tools->AnalyticsEvent("before");  // the service has not answered yet
    Frames(6);
    tools->AnalyticsEvent("open_game");
    // The switch is read for each event, so a change takes effect on a running manager.
    settings->analyticsEnabled = false;
    tools->AnalyticsEvent("switched_off");
    std::vector<std::string> events;
    // User properties share this file, so lines without an "event" field are skipped.
    for (const auto& line : JsonLines(platform::Analytics::EventsFile))
        if (line.contains("event")) events.push_back(line["event"]);
    EXPECT_EQ(events, std::vector<std::string>{"open_game"});
}

TEST_F(AnalyticsServiceTest, DictionaryEventSendsStringsDoublesAndLongsOnly) {
    auto* tools = StartedTools();
    tools->AnalyticsEvent("end_level", ToolsManager::AnalyticsParameters{{"players_count", std::any(2.0)},
                                                                         {"level_name", std::any(std::string("memory"))}});
    // std::any keeps the exact type, and nothing is converted: 2 is an int and 0.5f a float, so
    // both are dropped, as are the bool and the empty value. The string and the 64-bit 30 remain.
    // In the call above, 2.0 is a double and gets through.
    tools->AnalyticsEvent("end_level", ToolsManager::AnalyticsParameters{{"players_count", std::any(2)},
                                                                         {"level_name", std::any(std::string("memory"))},
                                                                         {"none", std::any()},
                                                                         {"flag", std::any(true)},
                                                                         {"ratio", std::any(0.5f)},
                                                                         {"coins", std::any(std::int64_t(30))}});
    // The overload with a single parameter does take an int, which the dictionary would have
    // dropped.
    tools->AnalyticsEvent("set_difficult", "difficult", 3);
    std::vector<nlohmann::json> params;
    for (const auto& line : JsonLines(platform::Analytics::EventsFile))
        if (line.contains("event")) params.push_back(line["parameters"]);
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0], nlohmann::json::parse(R"({"players_count":2.0,"level_name":"memory"})"));
    EXPECT_EQ(params[1], nlohmann::json::parse(R"({"level_name":"memory","coins":30})"));
    EXPECT_EQ(params[2], nlohmann::json::parse(R"({"difficult":3})"));
}

TEST_F(AnalyticsServiceTest, UserPropertiesFollowTheAnalyticsSwitch) {
    for (bool enabled : {true, false}) {
        Reset();
        engine::DataFolder::Set(dir);
        // The reset does not delete files, so without this the second pass would find the
        // properties written by the first.
        std::filesystem::remove(dir / platform::Analytics::EventsFile);
        // Must be set before the start, because the properties are sent during startup.
        ToolsSettings::Instance()->analyticsEnabled = enabled;
        platform::Device::SetInstallerName("store");
        StartedTools();
        // Comparing whole vectors checks the order of the properties as well as their names.
        std::vector<std::string> properties;
        for (const auto& line : JsonLines(platform::Analytics::EventsFile))
            if (line.contains("property")) properties.push_back(line["property"]);
        if (enabled)
            EXPECT_EQ(properties, (std::vector<std::string>{"system_language", "installer_name", "internet_reachability"}));
        else
            EXPECT_TRUE(properties.empty());
    }
}

TEST_F(AnalyticsServiceTest, CrashReportsFollowTheirSwitch) {
    auto* tools = StartedTools();
    tools->CrashReportSetCustomKey("scene", "menu");
    tools->CrashReportLog("loading");
    tools->CrashReportLogException(std::runtime_error("first"));
    // The switch works on a running manager: the second exception leaves no report.
    settings->crashReportsEnabled = false;
    tools->CrashReportLogException(std::runtime_error("second"));
    const auto reports = JsonLines(platform::CrashReporter::ReportsFile);
    // The custom key and the log text write no report of their own; the text "loading" travels
    // with the next exception.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["type"], "std::runtime_error");
    EXPECT_EQ(reports[0]["message"], "first");
    EXPECT_EQ(reports[0]["user"], platform::Device::UniqueIdentifier());
    EXPECT_EQ(reports[0]["logs"], nlohmann::json::parse(R"(["loading"])"));
}

} // namespace
