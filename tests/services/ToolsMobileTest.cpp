/*
 * Runs the phone-side features against simulated notification, store, share, watchdog and dialog
 * services. Requests go out through the tools, adverts or dialog manager, and answers come back
 * through callbacks, some at once and some only after frames have been ticked. The simulated
 * services hold static state, so it is reset on both sides of each case. Services are switched on
 * or off in the settings, and what the manager reads while starting has to be set before it is
 * created.
 */
#include <optional>

#include "engine/core/Messages.h"
#include "platform/native/AnrManagerPlugin.h"
#include "platform/native/NativeBridge.h"
#include "platform/native/SharePlugin.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/store/StoreServices.h"
#include "services/NativeDialog/DialogManager.h"
#include "services/Utils.h"
#include "tests/services/AdsFixture.h"

using namespace Quorrel::MobileTools;

namespace {
class ToolsMobileTest : public AdsFixture {
protected:
    // The base runs first so that the switches set at the end land on the settings instance this
    // case will use.
    void SetUp() override {
        AdsFixture::SetUp();
        platform::NotificationCenter::Reset();
        platform::StoreServices::Reset();
        platform::NativeBridge::Reset();
        // Passes the object name, method name and text on unchanged, so native messages reach
        // components by the same route as the engine's own.
        platform::NativeBridge::SetMessageSink([](const std::string& o, const std::string& m, const std::string& msg) {
            engine::Messages::Send(o, m, msg);
        });
        auto* s = ToolsSettings::Instance();
        s->notificationEnabled = s->reviewEnabled = s->appUpdateEnabled = true;
    }
    void TearDown() override {
        // The sink goes first, so no native message is sent into the world while the rest is being
        // taken down.
        platform::NativeBridge::SetMessageSink(nullptr);
        platform::NativeBridge::Reset();
        platform::NotificationCenter::Reset();
        platform::StoreServices::Reset();
        AdsFixture::TearDown();
    }
    ToolsManager* Tools() {
        auto* t = engine::GameObject::Create("ToolsManager")->AddComponent<ToolsManager>();
        // The manager does its start work in this frame, for example registering the notification
        // channel, so callers get it ready to use.
        Frames(1);
        return t;
    }
};
} // namespace

TEST_F(ToolsMobileTest, NotificationsOnTheDefaultChannel) {
    // Set before the manager exists, because it looks at the last intent while it starts.
    platform::NotificationCenter::SetLastIntent("Come back|Coins wait");
    auto* tools = Tools();
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[ToolsManager] Opened from notification - true"));
    auto channel = platform::NotificationCenter::GetChannel("default");
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->name, "Default Channel");
    EXPECT_EQ(channel->importance, 4);

    auto fire = engine::DateTime::FromParts(2026, 6, 1, 9);
    std::string id = tools->SendNotification("A", "B", fire, "ic_small", "ic_large");
    EXPECT_EQ(id, "1");
    auto scheduled = platform::NotificationCenter::Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    // The title and text are joined by "|", the same form as the intent that opened the app above.
    EXPECT_EQ(scheduled[0].intentData, "A|B");
    EXPECT_TRUE(std::filesystem::exists(dir / "notifications.json"));

    // C is due at 9:00 on 31 May and A at 9:00 on 1 June. Delivering up to 8:00 on 1 June
    // therefore reaches C alone.
    tools->SendNotification("C", "D", fire.AddDays(-1), "ic_small", "ic_large");
    platform::NotificationCenter::Deliver(fire.AddHours(-1));  // C is in the tray, A still waits
    // "1x" is not a whole number and must not be taken for id 1. Both entries remain, as
    // Scheduled() still counts the delivered one.
    tools->CancelNotification("1x");
    EXPECT_EQ(platform::NotificationCenter::Scheduled().size(), 2u);
    // With false only the delivered C is cleared and the waiting A stays; with true the waiting
    // one goes as well.
    tools->CancelNotifications(false);
    ASSERT_EQ(platform::NotificationCenter::Scheduled().size(), 1u);
    EXPECT_EQ(platform::NotificationCenter::Scheduled()[0].title, "A");
    tools->CancelNotifications(true);
    EXPECT_TRUE(platform::NotificationCenter::Scheduled().empty());

    // A second run finds the channel and does not register it again.
    int registrations = platform::NotificationCenter::ChannelRegistrations();
    // Only the manager is destroyed. NotificationCenter keeps its channels, which makes the next
    // Tools() a second run.
    engine::World::Destroy(&tools->gameObject());
    Frames(1);
    Tools();
    EXPECT_EQ(platform::NotificationCenter::ChannelRegistrations(), registrations);
}

// When switched off, a send returns an empty id, which callers can tell from a real one such as
// "1".
TEST_F(ToolsMobileTest, NotificationsOffAnswerEmpty) {
    ToolsSettings::Instance()->notificationEnabled = false;
    auto* tools = Tools();
    EXPECT_EQ(tools->SendNotification("A", "B", engine::DateTime::FromParts(2026, 1, 1), "s", "l"), "");
    EXPECT_TRUE(platform::NotificationCenter::Scheduled().empty());
}

TEST_F(ToolsMobileTest, ReviewOutcomes) {
    using E = platform::StoreServices::ReviewError;
    using R = ToolsManager::ReviewResult;
    struct Row {
        E error;
        bool force, useStore;
        R result;
        bool opensStore;
    };
    // The force flag opens the store after a failed request, and useStore opens it after a failed
    // launch. Each flag is also paired with the other failure, to show that it has no effect there
    // and the result is None.
    const Row rows[] = {
        {E::None, false, false, R::InnApp, false},     {E::RequestFailed, false, true, R::None, false},
        {E::RequestFailed, true, false, R::Store, true}, {E::LaunchFailed, false, true, R::Store, true},
        {E::LaunchFailed, true, false, R::None, false},
    };
    auto* tools = Tools();
    for (const auto& row : rows) {
        // Also forgets the addresses opened by the row before, so each row counts from 0.
        platform::StoreServices::Reset();
        platform::StoreServices::ScriptReview(row.error);
        // Optional, so that a missing answer can be told from an answer of None.
        std::optional<R> got;
        tools->RequestReview(row.force, row.useStore, [&](R r) { got = r; });
        Frames(4);
        ASSERT_TRUE(got) << int(row.error);
        EXPECT_EQ(*got, row.result) << int(row.error) << row.force << row.useStore;
        EXPECT_EQ(platform::StoreServices::OpenedUrls().size(), row.opensStore ? 1u : 0u);
    }
    // With reviews switched off the request is dropped and the callback is never called, so a
    // caller must not wait for it.
    ToolsSettings::Instance()->reviewEnabled = false;
    bool called = false;
    tools->RequestReview(true, true, [&](R) { called = true; });
    Frames(4);
    EXPECT_FALSE(called);
}

// The check answers through one of two callbacks: the first receives the store address, the second
// reports that there is no update.
TEST_F(ToolsMobileTest, UpdateCheck) {
    auto* tools = Tools();
    std::string url;
    int none = 0;
    platform::StoreServices::ScriptUpdate({true, true, 3});
    tools->CheckAppUpdate([&](const std::string& u) { url = u; }, [&] { ++none; });
    Frames(3);
    EXPECT_EQ(url, "market://details?id=com.quorrel.frolix");
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "[ToolsManager] App have Update with priority 3"));

    // A store that never answers: no update once the time-out has passed.
    platform::StoreServices::SetUpdateSilent(true);
    // At 60 frames a second 0.5 s is 30 frames. After 10 of them no answer is due, and after 40,
    // about 0.67 s, the second callback must have run once.
    ToolsManager::updateCheckTimeout = 0.5f;
    tools->CheckAppUpdate([&](const std::string&) { FAIL(); }, [&] { ++none; });
    Frames(10);
    EXPECT_EQ(none, 0);
    Frames(30);
    EXPECT_EQ(none, 1);
    // The time-out is static, so it is put back for the cases that follow.
    ToolsManager::updateCheckTimeout = 5;

    ToolsSettings::Instance()->appUpdateEnabled = false;
    // The first callback is empty, as only the second may be called while update checks are off.
    // It runs inside the call, which is why no frame is ticked.
    tools->CheckAppUpdate({}, [&] { ++none; });
    EXPECT_EQ(none, 2);  // at once
}

// An answer has the form result;app. Only the exact text "true" is a success, so "True;Mail" fails
// but keeps its app name, and an answer without ";" gives "unknown" as the app.
TEST_F(ToolsMobileTest, ShareAnswersAreParsed) {
    Tools();
    auto share = platform::SharePlugin::Registered();
    ASSERT_TRUE(share);
    // Stops the plugin from answering by itself, so that each row can supply its own text.
    share->answerAtOnce = false;
    struct Row {
        const char* answer;
        bool success;
        const char* app;
    };
    for (const Row& row : {Row{"true;Messenger", true, "Messenger"}, Row{"false", false, "unknown"},
                           Row{"True;Mail", false, "Mail"}, Row{"true", true, "unknown"}}) {
        std::optional<std::pair<bool, std::string>> got;
        ToolsManager::ShareTextAndLink("Play with me", "https://frolix", [&](bool ok, const std::string& app) {
            got = {ok, app};
        });
        ASSERT_TRUE(share->Answer(row.answer));
        Frames(1);
        ASSERT_TRUE(got) << row.answer;
        EXPECT_EQ(got->first, row.success) << row.answer;
        EXPECT_EQ(got->second, row.app) << row.answer;
    }
    lines.clear();
    // The last row used up the stored callback, so a late answer finds none and is only logged.
    ToolsManager::Instance()->OnShareCompleted("true;Late");
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "[ToolsManager] OnShareCompleted failed - _shareCallback is empty!"));
}

// In OnlyAds mode the watchdog is created at the start but runs only around an advert. A failed
// show has to stop it too, or it would go on watching after the advert is over.
TEST_F(ToolsMobileTest, WatchdogInAdsOnlyModeStopsOnAFailedShow) {
    ToolsSettings::Instance()->anrSupervisor = ToolsSettings::AnrSupervisorType::OnlyAds;
    Utils::SaveToFile(Utils::Json{{"consent_status", 1}, {"age", 30}}, Utils::SaveFolderPath(), "ads");
    auto* ads = MakeManager();
    Tools();
    Settle();
    auto anr = platform::AnrManagerPlugin::Registered();
    ASSERT_TRUE(anr && anr->IsCreated());
    EXPECT_FALSE(anr->IsRunning());
    platform::PrimaryAdsSdk::Script().ScriptShow(platform::AdKind::Interstitial, platform::ShowOutcome::Failed);
    ASSERT_TRUE(ads->ShowInterstitialAd());
    // It is running as soon as the show call returns, before any frame.
    EXPECT_TRUE(anr->IsRunning());
    Settle();
    EXPECT_FALSE(anr->IsRunning());
}

// Ids count up from 1, and each answer goes to the callback stored under its id, which is then
// used up.
TEST_F(ToolsMobileTest, DialogsAnswerByIdOnce) {
    auto* d = engine::GameObject::Create("DialogManager")->AddComponent<NativeDialog::DialogManager>();
    d->mockResult = false;
    std::optional<bool> a, b;
    int idA = d->ShowSelect("Sure?", "No", "Yes", [&](bool r) { a = r; });
    int idB = d->ShowSubmit("Done", "OK", [&](bool r) { b = r; });
    EXPECT_EQ(idA, 1);
    EXPECT_EQ(idB, 2);
    // The id arrives as text. Cancelling gives the first dialog false and leaves the second one
    // waiting.
    d->OnCancel("1");
    EXPECT_EQ(a, false);
    // The first answer removed id 1, so a repeat finds nothing to call and only logs a warning.
    d->OnCancel("1");
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "[DialogManager] Undefined id: 1"));
    d->mockResult = true;
    d->mockCallbackDelay = 0.1f;
    std::optional<bool> c;
    d->ShowSubmit("Again", "OK", [&](bool r) { c = r; });
    // The mock now answers by itself after 0.1 s, about 6 frames; 12 leave room for that.
    Frames(12);
    EXPECT_EQ(c, true);
    // Checks that b holds no value, not that it holds false: the second dialog was never answered,
    // and the third one's answer did not reach it.
    EXPECT_FALSE(b);
}
