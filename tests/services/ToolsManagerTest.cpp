/*
 * Checks the tool settings, the log they gate, the start of the services manager and the
 * single-instance component base. Settings, asset root, world and editor flag are shared by the
 * whole process, so they are reset both before and after each case. A case that starts the manager
 * changes the settings first, adds the component to a game object and ticks a frame, because the
 * switches are acted on during the start. A log sink collects the lines written meanwhile.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/base/Assets.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "services/SingletonComponent.h"
#include "services/ToolsManager.h"
#include "services/ToolsSettings.h"

namespace {

using namespace Quorrel::MobileTools;

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Assets::SetRoot({});
        ToolsSettings::ResetInstance();
        ToolsManager::SetRunningInEditor(false);
        // The sink captures this, so TearDown has to remove it before the fixture is destroyed.
        _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            lines.push_back({level, std::string(line)});
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(_sink);
        engine::World::Reset();
        engine::Assets::SetRoot({});
        ToolsSettings::ResetInstance();
        ToolsManager::SetRunningInEditor(false);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Tick(1.0 / 60.0);
    }
    std::vector<std::pair<engine::LogLevel, std::string>> lines;

private:
    int _sink = 0;
};

TEST_F(ServicesTest, ShippedSettingsSwitchTheServicesOn) {
    const auto& s = *ToolsSettings::Instance();
    EXPECT_EQ(s.debugMode, ToolsSettings::DebugMode::Enabled);
    EXPECT_TRUE(s.analyticsServiceEnabled);
    EXPECT_TRUE(s.crashReportsEnabled);
    EXPECT_TRUE(s.remoteConfigEnabled);
    EXPECT_TRUE(s.notificationEnabled);
    EXPECT_TRUE(s.reviewEnabled);
    EXPECT_TRUE(s.appUpdateEnabled);
    EXPECT_NE(s.anrSupervisor, ToolsSettings::AnrSupervisorType::Disabled);
    std::vector<std::string> keys;
    // Only the presence of the keys is checked below; their values may change and other keys may
    // be added.
    for (const auto& v : s.remoteConfigValueDefaults) keys.push_back(v.key);
    for (const char* key : {"adsControlType", "interstitialCounter", "interstitialTimer", "interstitialCounterPuzzle",
                            "interstitialTimerPuzzle", "usePreReviewRequest", "useShowSharePopup"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

TEST_F(ServicesTest, MissingSettingsAssetGivesDefaultsAndOneLine) {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("frolix-services-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Assets::SetRoot(dir);
    ToolsSettings* s = ToolsSettings::Instance();
    EXPECT_EQ(s->debugMode, ToolsSettings::DebugMode::Disabled);
    EXPECT_EQ(s->anrTimeout, 2);
    EXPECT_EQ(s->anrInterval, 5);
    EXPECT_FALSE(s->analyticsServiceEnabled);
    // The second call returns the same object, so the fallback settings are built once.
    EXPECT_EQ(ToolsSettings::Instance(), s);
    int infos = 0;
    // Only Info lines naming the asset are counted. A single one shows that the second Instance()
    // call did not report the missing asset again.
    for (const auto& [level, line] : lines)
        if (level == engine::LogLevel::Info && line.find("Resources/ToolsSettings.json") != std::string::npos) ++infos;
    EXPECT_EQ(infos, 1);
    std::filesystem::remove_all(dir);
}

// Disabled writes nothing even in the editor, EditorOnly writes only with the editor flag set, and
// Enabled writes without it. A closed gate drops errors as well as information, and a change of
// mode applies to the very next call.
TEST_F(ServicesTest, GatedLogPerDebugMode) {
    struct Row {
        ToolsSettings::DebugMode mode;
        bool inEditor;
        bool writes;
    };
    for (const Row& row : {Row{ToolsSettings::DebugMode::Disabled, false, false},
                           Row{ToolsSettings::DebugMode::Disabled, true, false},
                           Row{ToolsSettings::DebugMode::EditorOnly, false, false},
                           Row{ToolsSettings::DebugMode::EditorOnly, true, true},
                           Row{ToolsSettings::DebugMode::Enabled, false, true}}) {
        ToolsSettings::Instance()->debugMode = row.mode;
        ToolsManager::SetRunningInEditor(row.inEditor);
        lines.clear();
        ToolsManager::Log("GameManager", "info");
        ToolsManager::LogWarning("GameManager", "warn");
        ToolsManager::LogError("SaveManager", "x");
        if (!row.writes) {
            EXPECT_TRUE(lines.empty()) << int(row.mode) << row.inEditor;
            continue;
        }
        // An assertion rather than an expectation, because the lines below index three entries.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], (std::pair{engine::LogLevel::Info, std::string("[GameManager] info")}));
        EXPECT_EQ(lines[1], (std::pair{engine::LogLevel::Warning, std::string("[GameManager] warn")}));
        EXPECT_EQ(lines[2], (std::pair{engine::LogLevel::Error, std::string("[SaveManager] x")}));
    }
}

// Replaces three service hooks with counters, so a case can see which switches led to a call
// without starting the services themselves.
class CountingTools : public ToolsManager {
public:
    int analytics = 0, notifications = 0, anr = 0;
    static inline int anrShutdowns = 0;  // read after the object is gone

protected:
    void StartAnalyticsService() override { ++analytics; }
    void InitializeNotifications() override { ++notifications; }
    void InitializeAnrManager() override {
        ++anr;
        // The override takes the place of the base version, so it has to mark the watchdog as
        // initialised itself.
        isAnrManagerInitialized = true;
    }
    void ShutdownAnrManager() override { ++anrShutdowns; }
};

// The three switches cover both answers: analytics is on and counts 1, notifications are off and
// count 0, and the watchdog counts 1 because OnlyAds is enough to have it initialised.
TEST_F(ServicesTest, StartRunsEachSwitchedServiceOnce) {
    auto* s = ToolsSettings::Instance();
    s->analyticsServiceEnabled = true;
    s->notificationEnabled = false;
    s->anrSupervisor = ToolsSettings::AnrSupervisorType::OnlyAds;
    auto* tools = engine::GameObject::Create("tools")->AddComponent<CountingTools>();
    // Adding the component is enough to make it the instance; no frame has run yet.
    EXPECT_EQ(ToolsManager::Instance(), tools);
    Frames(1);
    EXPECT_TRUE(tools->IsToolsInitialized());
    // The tools were initialised during the frame above, so a further Start must leave the counts
    // as they are.
    tools->Start();
    EXPECT_EQ(tools->analytics, 1);
    EXPECT_EQ(tools->notifications, 0);
    EXPECT_EQ(tools->anr, 1);
    // The counter is static and may hold calls from earlier objects, so it is zeroed just before
    // the destruction it is to measure.
    CountingTools::anrShutdowns = 0;
    engine::World::Destroy(&tools->gameObject());
    // The shutdown is looked for only after a tick. From the Destroy on, tools must not be used.
    Frames(1);
    EXPECT_EQ(CountingTools::anrShutdowns, 1);
}

// A default-constructed ToolsSettings has these services switched off. The start must still
// complete and report the tools as initialised, although nothing was started.
TEST_F(ServicesTest, AllSwitchesOffStartsNothing) {
    auto* s = ToolsSettings::Instance();
    *s = ToolsSettings{};
    auto* tools = engine::GameObject::Create("tools")->AddComponent<CountingTools>();
    Frames(1);
    EXPECT_EQ(tools->analytics + tools->notifications + tools->anr, 0);
    EXPECT_TRUE(tools->IsToolsInitialized());
}

// The first manager keeps its place as the instance, and one frame later the later arrival is
// gone, leaving a count of 1.
TEST_F(ServicesTest, SecondToolsManagerDestroysItself) {
    auto* first = engine::GameObject::Create("first")->AddComponent<ToolsManager>();
    engine::GameObject::Create("second")->AddComponent<ToolsManager>();
    Frames(1);
    EXPECT_EQ(ToolsManager::Instance(), first);
    EXPECT_EQ(engine::World::CountObjectsOfType<ToolsManager>(true), 1);
}

// A minimal SingletonComponent that counts its initialisations, so the base class can be tested
// without the manager's own start.
class Plain : public SingletonComponent<Plain> {
public:
    int inits = 0;

protected:
    void OnInitialize() override { ++inits; }
};

TEST_F(ServicesTest, SingletonComponentNeverCreatesAndInitialisesOnce) {
    // Asking for an instance in an empty world gives null and must not create an object, hence the
    // object count of 0.
    EXPECT_EQ(Plain::Instance(), nullptr);
    EXPECT_FALSE(Plain::Exists());
    EXPECT_EQ(engine::World::ObjectCount(), 0u);
    auto* go = engine::GameObject::Create("plain");
    // The component is added inside a build section, and its single initialisation must have
    // happened by the time EndBuild returns.
    engine::World::BeginBuild();
    auto* p = go->AddComponent<Plain>();
    engine::World::EndBuild();
    EXPECT_EQ(p->inits, 1);
    // Neither this explicit call nor the Instance() lookup after it may run OnInitialize again, so
    // inits stays at 1.
    p->Initialize();
    EXPECT_EQ(Plain::Instance(), p);
    EXPECT_TRUE(Plain::EqualsInstance(p));
    EXPECT_EQ(p->inits, 1);
}

TEST_F(ServicesTest, SingletonComponentIgnoresInactiveObjects) {
    auto* go = engine::GameObject::Create("plain");
    // Deactivated before the component is added, so the component is never on an active object. It
    // must neither register itself nor be found by Instance().
    go->SetActive(false);
    go->AddComponent<Plain>();
    EXPECT_EQ(Plain::Instance(), nullptr);
}

} // namespace
