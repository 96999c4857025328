/*
 * Runs the adverts manager frame by frame against simulated advert SDKs, web requests and a clock.
 * The usual path is to put consent on file, create the manager, tick a frame so that it starts,
 * let it settle and then read its state. Reports from the primary SDK arrive on a worker thread
 * and reach the manager only when a frame drains the executor queue, so a check made before that
 * frame still sees the old state. Settings and scripted outcomes have to be in place before the
 * manager is created or the advert is shown.
 */
#include <atomic>
#include <thread>

#include "services/Utils.h"
#include "tests/services/AdsFixture.h"

using namespace Quorrel::MobileTools;

namespace {
class AdsManagerTest : public AdsFixture {
protected:
    // A manager with consent already on file, initialised through the reachability check.
    Mgr* ReadyManager() {
        // Saved before MakeManager because the manager has loaded the file by the time it is
        // returned: the first-run case reads Age() before any frame. With an answer on file it
        // goes on to initialise without the popup.
        Utils::SaveToFile(Utils::Json{{"consent_status", 1}, {"age", 30}}, Utils::SaveFolderPath(), "ads");
        auto* m = MakeManager();
        Frames(1);
        Settle();
        return m;
    }
};
} // namespace

// With no save file the manager asks through showPrivacyPopup and holds one count until the answer
// comes, so the sum of the reported changes goes 0, 1, 0.
TEST_F(AdsManagerTest, FirstRunHoldsTheLoadCountUntilConsentIsConfirmed) {
    int inFlight = 0;
    Mgr::PrivacyRequest shown;
    int popups = 0;
    // Both hooks are static and capture this case's locals by reference, so they are valid only
    // while the case runs.
    Mgr::changeAsyncCount = [&](int d) { inFlight += d; };
    Mgr::showPrivacyPopup = [&](const Mgr::PrivacyRequest& r) {
        shown = r;
        ++popups;
    };
    auto* m = MakeManager();
    // Nothing was saved, so the loaded age is not positive and 21 takes its place. The warning
    // shows that the fallback ran.
    EXPECT_EQ(m->Age(), 21);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "[MobileAdsManager] Loaded age can't be <= 0, and default age to 21!"));
    // Three frames rather than one show that the popup is asked for once, not once a frame. No web
    // request may go out before consent.
    Frames(3);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(shown.type, "OnStart");
    EXPECT_EQ(inFlight, 1);
    EXPECT_FALSE(m->IsInitialized());
    EXPECT_TRUE(platform::WebRequests::Requested().empty());

    // Confirming releases the count and stores the answer at once, without a frame. The networks
    // still need Settle to start and load.
    shown.onConfirm(16);
    EXPECT_EQ(inFlight, 0);
    EXPECT_EQ(m->Age(), 16);
    EXPECT_EQ(m->ConsentStatus(), ConsentType::Personalized);
    Settle();
    EXPECT_TRUE(m->IsInitialized());
    EXPECT_EQ(m->InterstitialAdState(), State::Loaded);
    EXPECT_EQ(m->RewardAdState(), State::Loaded);

    shown.onConfirm(40);  // a second tap changes nothing
    // A second release would take the sum to -1, and a second store would turn 16 into 40.
    EXPECT_EQ(inFlight, 0);
    EXPECT_EQ(m->Age(), 16);

    m->OnApplicationPause(true);
    // The file must hold the confirmed answer, 1 for Personalized and age 16, not the default of
    // 21.
    auto saved = Utils::LoadSaveFile(Utils::SaveFolderPath(), "ads");
    ASSERT_TRUE(saved);
    EXPECT_EQ(Utils::GetInt(*saved, "consent_status"), 1);
    EXPECT_EQ(Utils::GetInt(*saved, "age"), 16);
}

// The delay between interstitials is measured on engine::Clock, which the case moves by hand. A
// show is refused 59 s after the first one and accepted 2 s later, at 61 s.
TEST_F(AdsManagerTest, InterstitialMinimumDelayOnTheInjectedClock) {
    engine::Clock::SetFixed(engine::DateTime::FromParts(2026, 5, 1, 12));
    auto* m = ReadyManager();
    ASSERT_TRUE(m->IsInitialized());
    int finished = 0;
    ASSERT_TRUE(m->ShowInterstitialAd([&] { ++finished; }));  // the first of a run is never delayed
    Settle();
    EXPECT_EQ(finished, 1);
    // The next advert has to be loaded by now, or the refusal below could come from a missing
    // advert instead of the delay.
    ASSERT_EQ(m->InterstitialAdState(), State::Loaded);

    engine::Clock::Advance(59);
    int late = 0;
    EXPECT_FALSE(m->ShowInterstitialAd([&] { ++late; }));
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "[MobileAdsManager] Interstitial ads have time out delay!"));
    engine::Clock::Advance(2);
    EXPECT_TRUE(m->ShowInterstitialAd());
    Settle();
    // The refused call's callback is dropped, not kept for the next show. That show was given no
    // callback, so finished staying at 1 also proves that the first one was cleared after it ran.
    EXPECT_EQ(late, 0);
    EXPECT_EQ(finished, 1);
}

TEST_F(AdsManagerTest, PrimaryReportsCrossTheQueueFromTheWorker) {
    auto* m = ReadyManager();
    ASSERT_EQ(m->InterstitialAdState(), State::Loaded);
    const auto mainThread = std::this_thread::get_id();
    // Atomic because the SDK's thread writes it while the test thread reads it.
    std::atomic<bool> onWorker{false};
    // The SDK's own report thread is not the main one; the state only moves once a frame drains the queue.
    platform::PrimaryAdsSdk::Callbacks probe;
    probe.onLoaded = [&] { onWorker = std::this_thread::get_id() != mainThread; };
    // Loaded straight through the SDK, past the manager and its queue, so the callback runs on the
    // reporting thread itself.
    platform::PrimaryAdsSdk::Load(platform::AdKind::Banner, {"probe", ""}, probe);
    platform::PrimaryAdsSdk::WaitIdle();
    EXPECT_TRUE(onWorker);

    ASSERT_TRUE(m->ShowRewardAd({}, {}));
    // Waits for the worker without ticking a frame: the reports are queued but not yet handled, so
    // the state is still Showing.
    platform::PrimaryAdsSdk::WaitIdle();
    EXPECT_EQ(m->RewardAdState(), State::Showing);
    EXPECT_GT(MobileEventExecutor::Pending(), 0u);
    Frames(1);
    // The frame drained the reports; what it set off (the next load) may already have queued more.
    EXPECT_NE(m->RewardAdState(), State::Showing);
}

// A grant belongs to the show it was passed to and runs once. A call made while an advert is
// showing returns false and must neither run its own callbacks nor replace the stored ones.
TEST_F(AdsManagerTest, GrantPaysOnceAndARefusedShowKeepsTheShowingContinuation) {
    auto* m = ReadyManager();
    int granted = 0, closed = 0, strayClosed = 0;
    ASSERT_TRUE(m->ShowRewardAd([&] { ++closed; }, [&] { ++granted; }));
    EXPECT_FALSE(m->ShowRewardAd([&] { ++strayClosed; }, {}));  // already showing: refused
    Settle();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(strayClosed, 0);

    // A skipped advert grants nothing, and the previous grant does not run again.
    platform::PrimaryAdsSdk::Script().ScriptShow(platform::AdKind::Rewarded, platform::ShowOutcome::Skipped);
    ASSERT_TRUE(m->ShowRewardAd({}, nullptr));
    Settle();
    EXPECT_EQ(granted, 1);
}

TEST_F(AdsManagerTest, FailedLoadIsRetriedAfterTheWait) {
    platform::PrimaryAdsSdk::Script().ScriptLoad(platform::AdKind::Rewarded, false);
    auto* m = ReadyManager();
    EXPECT_EQ(m->RewardAdState(), State::None);
    EXPECT_EQ(m->InterstitialAdState(), State::Loaded);
    // 190 frames at 60 a second are a little over 3 s, enough to pass the wait before the failed
    // load is tried again.
    for (int i = 0; i < 60 * 3 + 10; ++i) Frames(1);
    Settle();
    EXPECT_EQ(m->RewardAdState(), State::Loaded);
}

// Setting consent again while a check is running must not start a second one, which would ask both
// endpoints again and push the request count above 2.
TEST_F(AdsManagerTest, OneReachabilityWaitAtATime) {
    platform::WebRequests::SetReachable(false);
    auto* m = MakeManager();
    Frames(1);
    m->SetConsentStatus(ConsentType::Personalized, 25);
    m->SetConsentStatus(ConsentType::Personalized, 25);
    Frames(3);
    EXPECT_TRUE(m->IsReachabilityRunning());
    EXPECT_EQ(platform::WebRequests::Requested().size(), 2u);  // both endpoints once, then the 10 s wait
    EXPECT_FALSE(m->IsInitialized());
    platform::WebRequests::SetReachable(true);
    // 610 frames, just over 10 s, carry the check past its pause, so that it asks again and now
    // gets an answer.
    for (int i = 0; i < 60 * 10 + 10; ++i) Frames(1);
    Settle();
    EXPECT_TRUE(m->IsInitialized());
    EXPECT_EQ(m->GetAdNetworkHandler("PrimaryAds"), m->InterstitialAdHandler());
}

// Rewarded adverts come straight from SecondaryAds here, while interstitials go through Mediation,
// which chooses between the two networks listed for it.
TEST_F(AdsManagerTest, SecondaryNetworkAndWaterfallOverBoth) {
    auto* s = MobileAdsSettings::Instance();
    s->androidSettings = {"SecondaryAds", "Mediation", "SecondaryAds"};
    s->customMediationConfig.androidConfig.selectedInterstitialNetworks = {"StubAds", "PrimaryAds"};
    auto* m = ReadyManager();
    ASSERT_TRUE(m->IsInitialized());
    // The Personalized answer from the file reaches this SDK as the text "true".
    EXPECT_EQ(platform::SecondaryAdsSdk::MetaData("gdpr", "consent"), "true");
    EXPECT_EQ(m->RewardAdState(), State::Loaded);
    // The waterfall started before the primary network: it retries until a member serves.
    for (int i = 0; i < 60 * 4; ++i) Frames(1);
    Settle();
    EXPECT_EQ(m->InterstitialAdState(), State::Loaded);
    int closed = 0, granted = 0;
    // A skipped rewarded advert still closes, so its close callback runs, but it pays nothing.
    platform::SecondaryAdsSdk::Script().ScriptShow(platform::AdKind::Rewarded, platform::ShowOutcome::Skipped);
    ASSERT_TRUE(m->ShowRewardAd([&] { ++closed; }, [&] { ++granted; }));
    Settle();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(granted, 0);
}

// Unknown counts as an answer and lets initialisation go on, but the SDK must be told "false".
TEST_F(AdsManagerTest, SecondaryConsentUnknownIsNoConsent) {
    auto* s = MobileAdsSettings::Instance();
    s->androidSettings = {"None", "SecondaryAds", "None"};
    auto* m = MakeManager();
    Frames(1);
    m->SetConsentStatus(ConsentType::Unknown, 30);
    Settle();
    ASSERT_TRUE(m->IsInitialized());
    EXPECT_EQ(platform::SecondaryAdsSdk::MetaData("gdpr", "consent"), "false");
}

TEST_F(AdsManagerTest, AdsOffRequestsNothing) {
    MobileAdsSettings::Instance()->adsEnabled = false;
    auto* m = MakeManager();
    Frames(2);
    EXPECT_FALSE(m->IsInitialized());
    EXPECT_FALSE(m->ShowInterstitialAd());
    EXPECT_TRUE(Logged(engine::LogLevel::Info,
                       "[MobileAdsManager] Ads are not enabled in settings, ads will not be initialized or requested"));
}

// An exception in one action must not stop those behind it, so 1 and 3 are both recorded. An
// action queued during the drain waits for the next frame, which is why 4 appears only after the
// second one.
TEST_F(AdsManagerTest, QueuedActionThatThrowsDoesNotDropTheRest) {
    MobileEventExecutor::Initialize();
    std::vector<int> ran;
    std::thread worker([&] {
        MobileEventExecutor::ExecuteInUpdate([&] { ran.push_back(1); });
        MobileEventExecutor::ExecuteInUpdate([] { throw std::runtime_error("bad report"); });
        MobileEventExecutor::ExecuteInUpdate([&] {
            ran.push_back(3);
            MobileEventExecutor::ExecuteInUpdate([&] { ran.push_back(4); });
        });
    });
    // Joined before the first frame, so the queue is complete and ran is touched by the main
    // thread alone.
    worker.join();
    Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
}

TEST_F(AdsManagerTest, ShippedSettingsBootBothNetworksHeadlessWithoutErrors) {
    MobileAdsSettings::ResetInstance();
    const auto& s = *MobileAdsSettings::Instance();
    ASSERT_TRUE(s.adsEnabled);
    EXPECT_TRUE(s.useAgeLimit);
    EXPECT_EQ(s.androidSettings.bannerNetworkId, "SecondaryAds");
    EXPECT_EQ(s.androidSettings.interstitialNetworkId, "PrimaryAds");
    EXPECT_GT(s.primaryAdsConfig.initializeDelay, 0.f);
    EXPECT_EQ(s.primaryAdsConfig.headlessInitializeDelay, 0.f);
    // Counting starts here, so the final check covers only the boot.
    engine::Log::ResetCounts();
    auto* m = ReadyManager();
    // The loads take real time, so simulated frames alone would not finish them. Thirty rounds of
    // 10 ms sleep at least 0.3 s, more than the 0.2 s a load needs.
    for (int i = 0; i < 30; ++i) {
        platform::PrimaryAdsSdk::WaitIdle();
        Frames(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the simulated loads take 0.2 s
    }
    ASSERT_TRUE(m->IsInitialized());
    EXPECT_TRUE(m->GetAdNetworkHandler("PrimaryAds")->isInitialized);
    EXPECT_TRUE(m->GetAdNetworkHandler("SecondaryAds")->isInitialized);
    EXPECT_EQ(m->InterstitialAdState(), State::Loaded);
    EXPECT_EQ(m->BannerAdState(), State::Loaded);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
}
