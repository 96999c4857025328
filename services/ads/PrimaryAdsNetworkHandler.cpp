/*
 * Drives the primary ads SDK for banners, interstitials and reward adverts. DoInitialize starts
 * the network at once or after a delay, and FinishInitialize then passes on consent and starts the
 * preloads. Each load registers the callbacks for the advert's whole life, so results of a later
 * show also arrive through them. Every callback is handed to MobileEventExecutor and checks the
 * `_alive` token before it touches the handler. Banners also run through BannerAdState, from None
 * over Loading and Loaded to Shown.
 */
#include "services/ads/PrimaryAdsNetworkHandler.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Routine.h"
#include "platform/ads/AdsSimulation.h"
#include "services/MobileEventExecutor.h"

namespace Quorrel::MobileTools {
namespace {
// Strips white space from both ends, so a unit id pasted as " ab " is sent as "ab". A string of
// spaces becomes empty. The lambda takes unsigned char because std::isspace is undefined for
// negative values.
std::string Trim(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// `then` is taken by value so that it lives in the coroutine frame across the wait; a reference
// could dangle by the time it is called.
engine::Routine AfterDelay(float seconds, std::function<void()> then) {
    co_await engine::Seconds(seconds);
    then();
}

MobileAdsSettings& Settings() { return *MobileAdsSettings::Instance(); }
} // namespace

PrimaryAdsNetworkHandler::PrimaryAdsNetworkHandler(engine::Ref<engine::Behaviour> host) : _host(host) {}

const MobileAdsSettings::PrimaryPlatformConfig& PrimaryAdsNetworkHandler::Config() const {
    return Settings().primaryAdsConfig.androidConfig;
}

// Test ids are returned as they stand, only configured ids are trimmed.
std::string PrimaryAdsNetworkHandler::UnitId(const std::string& configured, const std::string& test) const {
    return Settings().primaryAdsConfig.useTestAds ? test : Trim(configured);
}

// Maps the size codes 0 to 6 to heights; any other code gives 0.
float PrimaryAdsNetworkHandler::BannerHeightForSize(int bannerSize) {
    switch (bannerSize) {
    case 0: return 50;
    case 1: return 100;
    case 2: return 250;
    case 3: return 300;
    case 4: return 400;
    case 5: return 240;
    case 6: return 90;
    default: return 0;
    }
}

// Codes without a case, 3, 4, 5 and 7 among them, end up at Bottom.
BannerPosition PrimaryAdsNetworkHandler::PositionFor(int adPosition) {
    switch (adPosition) {
    case 0: return BannerPosition::TopLeft;
    case 1: return BannerPosition::Top;
    case 2: return BannerPosition::TopRight;
    case 6: return BannerPosition::BottomLeft;
    case 8: return BannerPosition::BottomRight;
    default: return BannerPosition::Bottom;
    }
}

// The text sent with each load request; it stays empty when neither the child tag nor the age
// limit is on.
std::string PrimaryAdsNetworkHandler::RequestAge() const {
    std::string out;
    if (Settings().tagForChild) out = "12";
    if (Settings().useAgeLimit) out = std::to_string(age);
    return out;
}

// Wraps a report without arguments for use as an SDK callback. The token is tested inside the
// queued lambda, not when the SDK calls, because the handler may be destroyed between the two.
// Callbacks that carry arguments repeat this pattern by hand.
std::function<void()> PrimaryAdsNetworkHandler::OnMain(std::function<void()> report) {
    std::weak_ptr<int> alive = _alive;
    return [alive, report = std::move(report)] {
        MobileEventExecutor::ExecuteInUpdate([alive, report] {
            if (alive.lock()) report();
        });
    };
}

void PrimaryAdsNetworkHandler::DoInitialize() {
    Info("Initializing the primary ads network");
    MobileEventExecutor::Initialize();
    const auto& cfg = Settings().primaryAdsConfig;
    // The setting is in seconds: 0.2 becomes 200 ms, and fractions of a millisecond are cut off.
    platform::PrimaryAdsSdk::SetLoadDelay(
        std::chrono::milliseconds(static_cast<int>(cfg.simulatedLoadDelay * 1000)));
    float delay = MobileAdsSettings::Headless() ? cfg.headlessInitializeDelay : cfg.initializeDelay;
    auto* host = _host.Get();
    // With the defaults a normal run waits 15 seconds, while a headless run has delay 0 and
    // finishes before DoInitialize returns. Without a host there is nothing to run the routine on,
    // so the delay is dropped.
    if (delay <= 0 || !host) {
        FinishInitialize();
        return;
    }
    // The routine runs on the host and may outlast this handler; the weak token keeps the lambda
    // from using a dead `this`.
    std::weak_ptr<int> alive = _alive;
    host->StartRoutine(AfterDelay(delay, [this, alive] {
        if (alive.lock()) FinishInitialize();
    }));
}

void PrimaryAdsNetworkHandler::FinishInitialize() {
    Info("Primary ads network initialization complete");
    isInitialized = true;
    // Consent goes to the SDK before the first load, so the preloads below are already requested
    // under it.
    ConsentStatusUpdated();
    const auto& cfg = Config();
    const auto& shared = Settings().primaryAdsConfig;
    if (bannerAdsEnabled) {
        Info("Banner ads enabled, Unit Id: " + UnitId(cfg.bannerUnitId, shared.bannerTestUnitID));
        // Must be set before LoadBannerAd, since the loaded callback reads it to decide whether to
        // show the banner.
        showBannerAd = cfg.showBannerOnStart;
        showBannerOnStart = cfg.showBannerOnStart;
    }
    if (interstitialAdsEnabled)
        Info("Interstitial ads enabled, Unit Id: " + UnitId(cfg.interstitialUnitId, shared.interstitialTestUnitID));
    if (rewardAdsEnabled) Info("Reward ads enabled, Unit Id: " + UnitId(cfg.rewardUnitId, shared.rewardedTestUnitID));
    if (bannerAdsEnabled && preLoadBannerAds) LoadBannerAd();
    if (interstitialAdsEnabled && preLoadInterstitialAds) LoadInterstitialAd();
    if (rewardAdsEnabled && preLoadRewardAds) LoadRewardAd();
}

// The child tag wins over a personalized choice. While consent is neither of the two known
// answers, nothing is sent and the SDK keeps what it had.
void PrimaryAdsNetworkHandler::ConsentStatusUpdated() {
    if (Settings().tagForChild || consentStatus == ConsentType::NonPersonalized)
        platform::PrimaryAdsSdk::SetConsent(false);
    else if (consentStatus == ConsentType::Personalized)
        platform::PrimaryAdsSdk::SetConsent(true);
}

// The comparison is strict: with a limit of 13, age 12 is restricted and 13 is not. With both
// settings off the SDK is not called.
void PrimaryAdsNetworkHandler::AgeUpdated() {
    if (Settings().tagForChild)
        platform::PrimaryAdsSdk::SetAgeRestricted(true);
    else if (Settings().useAgeLimit)
        platform::PrimaryAdsSdk::SetAgeRestricted(age < Settings().ageLimit);
}

void PrimaryAdsNetworkHandler::DoLoadBannerAd() {
    // A banner that is loading, loaded or shown is left alone, with no new request and no notice.
    if (BannerAdState != AdState::None) return;
    BannerAdState = AdState::Loading;
    NotifyBannerAdLoading();
    platform::PrimaryAdsSdk::Callbacks cb;
    cb.onLoaded = OnMain([this] {
        // The state changes before ShowBannerAd is called because DoShowBannerAd displays a banner
        // only from Loaded.
        BannerAdState = AdState::Loaded;
        NotifyBannerAdLoaded();
        if (showBannerAd && preLoadBannerAds) ShowBannerAd();
    });
    cb.onFailedToLoad = [this, alive = std::weak_ptr<int>(_alive)](const std::string& message) {
        // The message is copied into the queued lambda, as the reference may be gone once the SDK
        // callback returns.
        MobileEventExecutor::ExecuteInUpdate([this, alive, message] {
            if (!alive.lock()) return;
            platform::PrimaryAdsSdk::HideBanner();
            // A failure can also reach a banner on screen, so listeners are told it is hidden
            // before they hear of the failure. Going back to None lets the next load past the
            // guard at the top.
            if (BannerAdState == AdState::Shown) NotifyBannerAdHidden();
            BannerAdState = AdState::None;
            NotifyBannerAdFailedToLoad(message);
        });
    };
    platform::PrimaryAdsSdk::Load(platform::AdKind::Banner,
                                  {UnitId(Config().bannerUnitId, Settings().primaryAdsConfig.bannerTestUnitID),
                                   RequestAge()},
                                  std::move(cb));
    // Keeps the banner off screen until DoShowBannerAd asks for it.
    platform::PrimaryAdsSdk::HideBanner();
}

void PrimaryAdsNetworkHandler::DoShowBannerAd() {
    // Records the wish even when nothing can be shown yet. A call during Loading just logs, and
    // the loaded callback then picks the flag up.
    showBannerAd = true;
    if (BannerAdState == AdState::Loaded) {
        platform::PrimaryAdsSdk::ShowBanner();
        BannerAdState = AdState::Shown;
        NotifyBannerAdShown();
    } else if (BannerAdState == AdState::None) {
        DoLoadBannerAd();
    } else {
        Info(std::string("DoShowBannerAd: Nothing will happen because BannerAdState is: ") + StateName(BannerAdState));
    }
}

void PrimaryAdsNetworkHandler::DoHideBannerAd() {
    // Cleared in any state, so hiding during a load stops the loaded callback from showing the
    // banner.
    showBannerAd = false;
    if (BannerAdState == AdState::Shown) {
        platform::PrimaryAdsSdk::HideBanner();
        // Back to Loaded rather than None: the next show reuses this banner without another
        // request.
        BannerAdState = AdState::Loaded;
        NotifyBannerAdHidden();
    } else {
        Info(std::string("DoHideBannerAd: Nothing will happen because BannerAdState is: ") + StateName(BannerAdState));
    }
}

void PrimaryAdsNetworkHandler::DoLoadInterstitialAd() {
    std::weak_ptr<int> alive = _alive;
    platform::PrimaryAdsSdk::Callbacks cb;
    cb.onLoaded = OnMain([this] { NotifyInterstitialAdLoaded(); });
    cb.onFailedToLoad = [this, alive](const std::string& m) {
        MobileEventExecutor::ExecuteInUpdate([this, alive, m] {
            if (alive.lock()) NotifyInterstitialAdFailedToLoad(m);
        });
    };
    cb.onShown = OnMain([this] { NotifyInterstitialAdShown(); });
    cb.onFailedToShow = [this, alive](const std::string& m) {
        MobileEventExecutor::ExecuteInUpdate([this, alive, m] {
            if (alive.lock()) NotifyInterstitialAdFailedToShown(m);
        });
    };
    // Closed is reported before the next load starts, so listeners hear the end of this advert
    // before the loading notice of the following one.
    cb.onDismissed = OnMain([this] {
        NotifyInterstitialAdClosed();
        if (preLoadInterstitialAds) LoadInterstitialAd();
    });
    platform::PrimaryAdsSdk::Load(
        platform::AdKind::Interstitial,
        {UnitId(Config().interstitialUnitId, Settings().primaryAdsConfig.interstitialTestUnitID), RequestAge()},
        std::move(cb));
    NotifyInterstitialAdLoading();
}

void PrimaryAdsNetworkHandler::DoShowInterstitialAd() {
    // Announced before the SDK is called. Whether it was really shown, failed or closed comes
    // later through the callbacks set in DoLoadInterstitialAd.
    NotifyInterstitialAdShowing();
    platform::PrimaryAdsSdk::Show(platform::AdKind::Interstitial);
}

void PrimaryAdsNetworkHandler::DoLoadRewardAd() {
    std::weak_ptr<int> alive = _alive;
    platform::PrimaryAdsSdk::Callbacks cb;
    cb.onLoaded = OnMain([this] { NotifyRewardAdLoaded(); });
    cb.onFailedToLoad = [this, alive](const std::string& m) {
        MobileEventExecutor::ExecuteInUpdate([this, alive, m] {
            if (alive.lock()) NotifyRewardAdFailedToLoad(m);
        });
    };
    cb.onShown = OnMain([this] { NotifyRewardAdShown(); });
    cb.onFailedToShow = [this, alive](const std::string& m) {
        MobileEventExecutor::ExecuteInUpdate([this, alive, m] {
            if (alive.lock()) NotifyRewardAdFailedToShown(m);
        });
    };
    // The grant is reported apart from the closing, with the reward's type and amount. Code that
    // pays out must rely on this notice, as onDismissed says nothing about a reward.
    cb.onRewarded = [this, alive](const std::string& type, double amount) {
        MobileEventExecutor::ExecuteInUpdate([this, alive, type, amount] {
            if (alive.lock()) NotifyRewardAdGranted(type, amount);
        });
    };
    cb.onDismissed = OnMain([this] {
        NotifyRewardAdClosed();
        if (preLoadRewardAds) LoadRewardAd();
    });
    platform::PrimaryAdsSdk::Load(platform::AdKind::Rewarded,
                                  {UnitId(Config().rewardUnitId, Settings().primaryAdsConfig.rewardedTestUnitID),
                                   RequestAge()},
                                  std::move(cb));
    NotifyRewardAdLoading();
}

void PrimaryAdsNetworkHandler::DoShowRewardAd() {
    NotifyRewardAdShowing();
    // Takes no callbacks of its own; those registered by DoLoadRewardAd report the outcome.
    platform::PrimaryAdsSdk::Show(platform::AdKind::Rewarded);
}

float PrimaryAdsNetworkHandler::DoGetBannerHeightInPixels() { return BannerHeightForSize(Config().bannerSize); }
BannerPosition PrimaryAdsNetworkHandler::DoGetBannerPosition() { return PositionFor(Config().adPosition); }

} // namespace Quorrel::MobileTools
