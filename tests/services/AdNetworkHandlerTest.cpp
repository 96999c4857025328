/*
 * Drives the ad handler base and the waterfall built on it through fake networks that count the
 * calls reaching them. The base checks initialization, the enabled switch and the ad state before
 * it calls a Do hook; a network reports back through the Notify methods, which move the state. The
 * waterfall reacts to the reports of its members: it moves on to the next one after a failure, and
 * goes back to index 0 when an ad closes or the list is used up.
 */
#include <functional>

#include "services/ads/AdNetworkHandler.h"
#include "services/ads/CustomMediationHandler.h"
#include "tests/services/AdsFixture.h"

using namespace Quorrel::MobileTools;

namespace {
// Records what the base hands down; loads succeed unless told otherwise.
class FakeHandler : public AdNetworkHandler {
public:
    explicit FakeHandler(std::string tag = "Fake") : tag_(std::move(tag)) {}
    std::string LogTag() const override { return tag_; }
    // These count the calls that got past the base's guards; a refused load or show leaves them as
    // they were.
    int interstitialLoads = 0, interstitialShows = 0, rewardLoads = 0, rewardShows = 0, bannerLoads = 0;

protected:
    // The base's guards depend on this flag, so a handler that leaves it unset refuses to show
    // ads.
    void DoInitialize() override { isInitialized = true; }
    void DoLoadBannerAd() override { ++bannerLoads; }
    void DoShowBannerAd() override {}
    void DoHideBannerAd() override {}
    void DoLoadInterstitialAd() override {
        ++interstitialLoads;
        // The load stops here with no answer, so a test has to set the next state itself or send
        // the notification.
        InterstitialAdState = AdState::Loading;
    }
    void DoShowInterstitialAd() override { ++interstitialShows; }
    void DoLoadRewardAd() override {
        ++rewardLoads;
        RewardAdState = AdState::Loading;
    }
    void DoShowRewardAd() override { ++rewardShows; }
    void ConsentStatusUpdated() override {}
    void AgeUpdated() override {}
    float DoGetBannerHeightInPixels() override { return 50; }
    BannerPosition DoGetBannerPosition() override { return BannerPosition::Bottom; }

private:
    std::string tag_;
};

class HandlerTest : public AdsFixture {};
} // namespace

TEST_F(HandlerTest, ShowAgainstEveryState) {
    // One starting state with the outcome expected for both kinds of ad, which follow the same
    // rules and differ in their log lines.
    struct Row {
        State state;
        bool result;
        int loads, shows;
        const char* interstitialLine;
        const char* rewardLine;
    };
    // Loaded is the one state that shows an ad. None also calls the network, but for a load: the
    // call returns false with one load and no show, because the ad is not ready within that call.
    // The remaining four states touch nothing and just log their reason.
    const Row rows[] = {
        {State::None, false, 1, 0,
         "Interstitial ad will not show because there is no loaded interstitial ad to show, loading one now",
         "Reward ad will not show because there is no loaded reward ad to show, loading one now"},
        {State::Loading, false, 0, 0,
         "Interstitial ad will not show because there is no loaded interstitial ad to show, the interstitial ad is currently being loaded",
         "Reward ad will not show because there is no loaded reward ad to show, the reward ad is currently being loaded"},
        {State::Loaded, true, 0, 1, "Showing interstitial ad", "Showing reward ad"},
        {State::Showing, false, 0, 0, "Interstitial ad is about to show", "Reward ad is about to show"},
        {State::Shown, false, 0, 0, "Interstitial ad is already showing", "Reward ad is already showing"},
        {State::Wait, false, 0, 0, "Interstitial ad will not show because the AdState is set to Wait",
         "Reward ad will not show because the AdState is set to Wait"},
    };
    for (const auto& row : rows) {
        FakeHandler h;
        h.Initialize();
        // Switched on after Initialize, so the loads counted below come from the show calls and
        // not from the start.
        h.interstitialAdsEnabled = h.rewardAdsEnabled = true;
        lines.clear();
        h.InterstitialAdState = row.state;
        EXPECT_EQ(h.ShowInterstitialAd(), row.result) << AdNetworkHandler::StateName(row.state);
        EXPECT_EQ(h.interstitialLoads, row.loads);
        EXPECT_EQ(h.interstitialShows, row.shows);
        EXPECT_TRUE(Logged(engine::LogLevel::Info, std::string("[Fake] ") + row.interstitialLine));
        // An ad of one kind on screen blocks the other kind, so the interstitial goes back to None
        // before the reward half runs. Otherwise the Shown row would leave an interstitial in the
        // way.
        h.InterstitialAdState = State::None;
        h.RewardAdState = row.state;
        EXPECT_EQ(h.ShowRewardAd(), row.result) << AdNetworkHandler::StateName(row.state);
        EXPECT_EQ(h.rewardLoads, row.loads);
        EXPECT_EQ(h.rewardShows, row.shows);
        EXPECT_TRUE(Logged(engine::LogLevel::Info, std::string("[Fake] ") + row.rewardLine));
    }
}

TEST_F(HandlerTest, LoadAgainstEveryState) {
    for (State s : {State::None, State::Loading, State::Loaded, State::Showing, State::Shown, State::Wait}) {
        FakeHandler h;
        h.Initialize();
        h.interstitialAdsEnabled = true;
        h.InterstitialAdState = s;
        lines.clear();
        // A load is accepted from None alone. Refusing it in the other states keeps a running load
        // from being started twice and a ready ad from being thrown away.
        bool expected = s == State::None;
        EXPECT_EQ(h.LoadInterstitialAd(), expected) << AdNetworkHandler::StateName(s);
        EXPECT_EQ(h.interstitialLoads, expected ? 1 : 0);
        if (!expected) {
            EXPECT_TRUE(Logged(engine::LogLevel::Info,
                               std::string("[Fake] Interstitial ad will not be pre-loaded because the AdState is not None, AdState: ") +
                                   AdNetworkHandler::StateName(s)));
        }
    }
}

TEST_F(HandlerTest, GuardsBeforeTheStateTable) {
    FakeHandler h;
    // The initialization guard answers before the ad state is looked at, with an error line
    // instead of one of the state lines.
    EXPECT_FALSE(h.ShowInterstitialAd());
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[Fake] Cannot show interstitial ad, network handler has not been initialized"));
    h.Initialize();
    EXPECT_FALSE(h.LoadRewardAd());
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "[Fake] Cannot pre-load reward ad, reward ads have not been selected for this ad network"));
    h.interstitialAdsEnabled = h.rewardAdsEnabled = true;
    // A reward ad on screen blocks an interstitial that is ready. The refusal must not use up the
    // ad: its state stays Loaded and the network's show hook is not called.
    h.RewardAdState = State::Shown;
    h.InterstitialAdState = State::Loaded;
    EXPECT_FALSE(h.ShowInterstitialAd());
    EXPECT_EQ(h.InterstitialAdState, State::Loaded);
    EXPECT_EQ(h.interstitialShows, 0);
}

TEST_F(HandlerTest, NotifyTransitions) {
    // One report with the state before and after it; the reward flag picks which of the two state
    // fields is set and checked.
    struct Row {
        std::function<void(AdNetworkHandler&)> notify;
        State before, after;
        bool reward;
    };
    // Failed loads and failed shows return to None, the state from which a new load is accepted. A
    // close does so from Shown, but a reward close that arrives during Loading changes nothing, so
    // a late report cannot wipe out the next load. Granting the reward leaves Shown in place,
    // since the ad stays open until its close is reported.
    const Row rows[] = {
        {[](auto& h) { h.NotifyInterstitialAdLoading(); }, State::None, State::Loading, false},
        {[](auto& h) { h.NotifyInterstitialAdLoaded(); }, State::Loading, State::Loaded, false},
        {[](auto& h) { h.NotifyInterstitialAdFailedToLoad(""); }, State::Loading, State::None, false},
        {[](auto& h) { h.NotifyInterstitialAdShowing(); }, State::Loaded, State::Showing, false},
        {[](auto& h) { h.NotifyInterstitialAdShown(); }, State::Showing, State::Shown, false},
        {[](auto& h) { h.NotifyInterstitialAdFailedToShown("x"); }, State::Showing, State::None, false},
        {[](auto& h) { h.NotifyInterstitialAdClosed(); }, State::Shown, State::None, false},
        {[](auto& h) { h.NotifyRewardAdClosed(); }, State::Shown, State::None, true},
        {[](auto& h) { h.NotifyRewardAdClosed(); }, State::Loading, State::Loading, true},
        {[](auto& h) { h.NotifyRewardAdGranted("coins", 2); }, State::Shown, State::Shown, true},
        {[](auto& h) { h.NotifyRewardAdFailedToShown(""); }, State::Showing, State::None, true},
    };
    for (const auto& row : rows) {
        // Initialize is not called here: reports move the state even on a handler that has not
        // started.
        FakeHandler h;
        (row.reward ? h.RewardAdState : h.InterstitialAdState) = row.before;
        row.notify(h);
        EXPECT_EQ(row.reward ? h.RewardAdState : h.InterstitialAdState, row.after);
    }
    FakeHandler h;
    // With an empty error the line ends after "failed to load"; with a text, ", error: " and that
    // text follow.
    h.NotifyInterstitialAdFailedToLoad("");
    h.NotifyRewardAdFailedToLoad("no fill");
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[Fake] Interstitial Ad failed to load"));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[Fake] Reward Ad failed to load, error: no fill"));
}

namespace {
// A member whose loads answer as the test says, at once.
class Member : public FakeHandler {
public:
    using FakeHandler::FakeHandler;
    // Both flags are read on each call, so a test can change the answer halfway through.
    bool failLoads = false;
    bool failShows = false;

protected:
    void DoLoadInterstitialAd() override {
        ++interstitialLoads;
        // The reports run inside the call, in the order a network would send them, so the state is
        // already Loaded or back at None when the load returns.
        NotifyInterstitialAdLoading();
        if (failLoads)
            NotifyInterstitialAdFailedToLoad("no fill");
        else
            NotifyInterstitialAdLoaded();
    }
    void DoShowInterstitialAd() override {
        ++interstitialShows;
        // A show that succeeds stays at Showing until the test sends the close.
        NotifyInterstitialAdShowing();
        if (failShows) NotifyInterstitialAdFailedToShown("broken");
    }
};
class StubMember : public FakeHandler {
public:
    using FakeHandler::FakeHandler;

protected:
    // isInitialized stays false, so the waterfall cannot start a load here and has to move past
    // this member.
    void DoInitialize() override {}  // never starts
};
} // namespace

TEST_F(HandlerTest, WaterfallFallsThroughAndResetsItsIndex) {
    Member first("First");
    StubMember stub("Stub");
    first.Initialize();
    first.failLoads = true;
    // The second list holds the interstitial members in the order they are tried. They are passed
    // by address, so they are declared first and outlive the waterfall.
    CustomMediationHandler w({}, {&first, &stub}, {});
    w.interstitialAdsEnabled = true;
    int failures = 0;
    w.OnInterstitialAdFailedToLoad.Subscribe([&] { ++failures; });
    w.Initialize();
    EXPECT_EQ(first.interstitialLoads, 1);
    // The waterfall reports one failure for the whole round, not one for each member: the first
    // fails at index 0, the stub cannot start at index 1, and the end of the list sets the index
    // back to 0.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(w.curInterstitialIndex, 0);
    EXPECT_EQ(w.InterstitialAdState, State::None);
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "[CustomMediation] Interstitial Ad failed to load, error: No network handler could start loading an ad"));
    // Members must not preload by themselves, because the waterfall decides whose turn it is to
    // load.
    EXPECT_FALSE(first.preLoadInterstitialAds);

    // A second member that loads: the waterfall serves from it, and a close starts again at the first.
    Member second("Second");
    second.Initialize();
    CustomMediationHandler w2({}, {&first, &second}, {});
    w2.interstitialAdsEnabled = true;
    w2.Initialize();
    EXPECT_EQ(w2.InterstitialAdState, State::Loaded);
    EXPECT_EQ(w2.curInterstitialIndex, 1);
    EXPECT_TRUE(w2.ShowInterstitialAd());
    EXPECT_EQ(second.interstitialShows, 1);
    // The first member can load from now on. The close therefore moves the index from 1 to 0 and
    // loads there at once, which is why w2 is Loaded again although the test asked for no load.
    first.failLoads = false;
    second.NotifyInterstitialAdClosed();
    EXPECT_EQ(w2.curInterstitialIndex, 0);
    EXPECT_EQ(w2.InterstitialAdState, State::Loaded);
    EXPECT_EQ(first.InterstitialAdState, State::Loaded);
}

TEST_F(HandlerTest, WaterfallReportsAFailedShowBeforeTryingTheNext) {
    Member first("First"), second("Second");
    first.Initialize();
    second.Initialize();
    first.failShows = true;
    CustomMediationHandler w({}, {&first, &second}, {});
    w.interstitialAdsEnabled = true;
    int failedShows = 0;
    w.OnInterstitialAdFailedToShown.Subscribe([&] { ++failedShows; });
    w.Initialize();
    // The result says that a show was started, not that it worked. The failure arrives as a report
    // while this call is still running.
    ASSERT_TRUE(w.ShowInterstitialAd());
    EXPECT_EQ(failedShows, 1);
    // The failed show moved the index from 0 to 1 and loaded the second member. The waterfall ends
    // at Loaded, not Showing, so the caller has to ask again to show the replacement.
    EXPECT_EQ(w.curInterstitialIndex, 1);
    EXPECT_EQ(second.interstitialLoads, 1);
    EXPECT_EQ(w.InterstitialAdState, State::Loaded);
}

TEST_F(HandlerTest, EmptyWaterfallListSwitchesTheKindOff) {
    CustomMediationHandler w({}, {}, {});
    // With no member to serve it, the kind is switched off during Initialize even though it was
    // switched on here.
    w.rewardAdsEnabled = true;
    w.Initialize();
    EXPECT_FALSE(w.rewardAdsEnabled);
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "[CustomMediation] There are no reward ad networks selected, reward ads will not show"));
}
