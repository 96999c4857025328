/*
 * Checks dependency status, remote configuration, the event log and crash reports against files in
 * a temporary folder. The code under test keeps static state, so the fixture resets it and the
 * main thread queue around each case. Asynchronous calls deliver their callbacks through that
 * queue: a case starts a call, drains the queue and then looks at the result. Remote values go
 * from a values file through a fetch to a separate activation, while events and crash reports are
 * read back as one JSON object per line.
 */
#include "platform/Analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/DataFolder.h"
#include "engine/base/MainThreadQueue.h"

namespace {

using namespace platform;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("frolix-analytics-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so an earlier run that broke off may have left a folder with
        // this name and old lines in it.
        std::filesystem::remove_all(dir);
        engine::DataFolder::Set(dir);
        engine::MainThreadQueue::Clear();
        AnalyticsApp::Reset();
    }
    void TearDown() override {
        // Callbacks in these cases refer to locals of the test body, which are gone by now, so
        // anything still queued is cleared and not drained.
        engine::MainThreadQueue::Clear();
        AnalyticsApp::Reset();
        engine::DataFolder::Reset();
        std::filesystem::remove_all(dir);
    }
    // A file that is missing gives an empty vector, because the first getline fails. A malformed
    // or blank line makes parse throw, which fails the case.
    std::vector<nlohmann::json> Lines(const char* file) const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dir / file);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::filesystem::path dir;
};

TEST_F(AnalyticsTest, ConfigValueConversions) {
    struct Case {
        const char* text;
        bool asBool;
        std::int64_t asLong;
        double asDouble;
    };
    // A number has to fill the whole text: "12abc" gives 0, not 12, and "2.5" is 2.5 as a double
    // but 0 as a long, not cut to 2. As a bool, "1" is true and "42" is not.
    const Case cases[] = {
        {"", false, 0, 0},   {"true", true, 0, 0},     {"TRUE", true, 0, 0}, {"1", true, 1, 1},
        {"42", false, 42, 42}, {"2.5", false, 0, 2.5}, {"-7", false, -7, -7}, {"12abc", false, 0, 0},
    };
    for (const auto& c : cases) {
        ConfigValue v(c.text);
        EXPECT_EQ(v.StringValue(), c.text);
        EXPECT_EQ(v.BooleanValue(), c.asBool) << c.text;
        EXPECT_EQ(v.LongValue(), c.asLong) << c.text;
        EXPECT_DOUBLE_EQ(v.DoubleValue(), c.asDouble) << c.text;
    }
}

TEST_F(AnalyticsTest, CallbacksArriveThroughTheMainThreadQueue) {
    AnalyticsApp::ScriptDependencyStatus(DependencyStatus::UnavailableMissing);
    std::optional<DependencyStatus> got;
    AnalyticsApp::CheckAndFixDependencies([&](DependencyStatus s) { got = s; });
    // Still empty here: the callback must not run inside the call that was given it.
    EXPECT_FALSE(got);
    engine::MainThreadQueue::Drain();
    EXPECT_EQ(got, DependencyStatus::UnavailableMissing);
    EXPECT_STREQ(DependencyStatusName(*got), "UnavailableMissing");
}

TEST_F(AnalyticsTest, RemoteCallsNeedTheDefaultApp) {
    // SetUp has reset the app and no default one is made here. The error has to come from the call
    // itself, not through a callback.
    EXPECT_THROW(RemoteConfig::SetDefaultsAsync({}, nullptr), std::logic_error);
    EXPECT_THROW(RemoteConfig::FetchAsync(0, nullptr), std::logic_error);
}

TEST_F(AnalyticsTest, DefaultsFetchAndActivate) {
    AnalyticsApp::CreateDefaultApp();
    RemoteConfig::SetDefaultsAsync({{"a", 1}, {"a", 2}, {"b", true}, {"c", std::string("x")}, {"d", 1.5f}}, nullptr);
    EXPECT_EQ(RemoteConfig::GetValue("a").LongValue(), 1);  // the first entry of a key wins
    EXPECT_TRUE(RemoteConfig::GetValue("b").BooleanValue());
    EXPECT_EQ(RemoteConfig::GetValue("c").StringValue(), "x");
    EXPECT_DOUBLE_EQ(RemoteConfig::GetValue("d").DoubleValue(), 1.5);
    // A key without any value reads as empty text and does not throw.
    EXPECT_EQ(RemoteConfig::GetValue("missing").StringValue(), "");

    // No values file: the server has nothing of its own, and the defaults stay.
    std::optional<AsyncOutcome> outcome;
    RemoteConfig::FetchAsync(0, [&](AsyncOutcome o) { outcome = o; });
    engine::MainThreadQueue::Drain();
    EXPECT_EQ(outcome, AsyncOutcome::Completed);
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Success);
    RemoteConfig::ActivateAsync(nullptr);
    engine::MainThreadQueue::Drain();
    EXPECT_EQ(RemoteConfig::GetValue("a").LongValue(), 1);

    // An unreadable answer fails the fetch.
    std::filesystem::create_directories(dir);
    // An ofstream does not create folders, so dir must exist by now. The stream is a temporary
    // that closes at the end of the statement, so the text is on disk before the fetch.
    std::ofstream(dir / RemoteConfig::ValuesFile) << "{ not json";
    RemoteConfig::FetchAsync(0, [&](AsyncOutcome o) { outcome = o; });
    engine::MainThreadQueue::Drain();
    EXPECT_EQ(outcome, AsyncOutcome::Faulted);
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(RemoteConfig::Info().lastFetchFailureReason, FetchFailureReason::Error);

    // Opening the file again replaces the broken text. The new values change a and b, add e and
    // leave out c, so the checks after activation cover each way a fetched value can meet a
    // default.
    std::ofstream(dir / RemoteConfig::ValuesFile) << R"({"a":7,"b":false,"e":"new"})";
    RemoteConfig::FetchAsync(0, [&](AsyncOutcome o) { outcome = o; });
    engine::MainThreadQueue::Drain();
    EXPECT_EQ(outcome, AsyncOutcome::Completed);
    EXPECT_EQ(RemoteConfig::GetValue("a").LongValue(), 1);  // fetched, not yet active
    std::optional<bool> changed;
    RemoteConfig::ActivateAsync([&](bool c) { changed = c; });
    engine::MainThreadQueue::Drain();
    // An empty optional is not equal to true, so this also proves that the callback ran.
    EXPECT_EQ(changed, true);
    EXPECT_EQ(RemoteConfig::GetValue("a").LongValue(), 7);
    EXPECT_FALSE(RemoteConfig::GetValue("b").BooleanValue());
    // The file has no c, so the default still answers.
    EXPECT_EQ(RemoteConfig::GetValue("c").StringValue(), "x");
    EXPECT_EQ(RemoteConfig::GetValue("e").StringValue(), "new");
}

TEST_F(AnalyticsTest, EventsAndPropertiesAreJsonLines) {
    Analytics::SetUserId("device-1");
    Analytics::SetUserProperty("system_language", "English");
    Analytics::LogEvent("end_level", {{"level_name", std::string("memory")}, {"players_count", 2.0}, {"coins", std::int64_t(5)}});
    const auto lines = Lines(Analytics::EventsFile);
    // Three calls but two lines: the user id writes none of its own and appears as a field of the
    // later event.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["property"], "system_language");
    EXPECT_EQ(lines[0]["value"], "English");
    EXPECT_EQ(lines[1]["event"], "end_level");
    EXPECT_EQ(lines[1]["user"], "device-1");
    // Compared as parsed JSON, so the order of keys does not matter, and nlohmann also holds 2 and
    // 2.0 equal.
    EXPECT_EQ(lines[1]["parameters"], nlohmann::json::parse(R"({"level_name":"memory","players_count":2.0,"coins":5})"));
}

TEST_F(AnalyticsTest, CrashReportCarriesKeysAndTheLogsSinceTheLastOne) {
    CrashReporter::SetCustomKey("scene", "menu");
    CrashReporter::SetCustomKey("scene", "game");
    CrashReporter::Log("first");
    CrashReporter::LogException("std::runtime_error", "boom");
    CrashReporter::LogException("std::runtime_error", "again");
    const auto lines = Lines(CrashReporter::ReportsFile);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["message"], "boom");
    EXPECT_EQ(lines[0]["keys"], nlohmann::json::parse(R"({"scene":"game"})"));
    EXPECT_EQ(lines[0]["logs"], nlohmann::json::parse(R"(["first"])"));
    // The first report used up the collected log, so "first" is not repeated here.
    EXPECT_TRUE(lines[1]["logs"].empty());
    EXPECT_EQ(lines[1]["fatal"], false);
}

} // namespace
