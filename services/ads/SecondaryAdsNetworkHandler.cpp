/*
 * Drives the secondary ads SDK for the base handler and turns its callbacks into the base's
 * notifications. DoInitialize registers one listener, and OnReady then sends the consent and age
 * settings and starts the preloads that are switched on. From there the Do methods pass requests
 * to the SDK, and the listener maps each full-screen placement back to its ad kind. The banner has
 * its own path: BannerAdState records how far it has got, and showBannerAd remembers whether it is
 * wanted, so that a banner which finishes loading later can still appear.
 */
#include "services/ads/SecondaryAdsNetworkHandler.h"

#include "engine/base/Rounding.h"
#include "platform/ads/AdsSimulation.h"
#include "services/ToolsManager.h"

namespace Quorrel::MobileTools {
namespace {
using platform::AdKind;
using platform::SecondaryAdsSdk;
MobileAdsSettings& Settings() { return *MobileAdsSettings::Instance(); }

// The SDK's positions: top left 0, top centre 1, top right 2, bottom left 6, bottom centre 7, bottom right 8.
int SdkPosition(BannerPosition p) {
    // Any value without a case of its own falls to the default and lands at bottom centre, 7.
    switch (p) {
    case BannerPosition::Top: return 1;
    case BannerPosition::TopLeft: return 0;
    case BannerPosition::TopRight: return 2;
    case BannerPosition::BottomLeft: return 6;
    case BannerPosition::BottomRight: return 8;
    default: return 7;
    }
}
} // namespace

SecondaryAdsNetworkHandler::SecondaryAdsNetworkHandler() = default;

const MobileAdsSettings::SecondaryPlatformConfig& SecondaryAdsNetworkHandler::Config() const {
    return Settings().secondaryAdsConfig.androidConfig;
}

// Scales a height given for 160 dpi to the real density: 50 at 320 dpi gives 100. A tie goes to
// the even neighbour, so 50 at 168 dpi is 52.5 and gives 52.
float SecondaryAdsNetworkHandler::BannerHeightFor(float bannerHeight, float dpi) {
    return engine::Rounding::RoundHalfToEven(bannerHeight * dpi / 160.f);
}

void SecondaryAdsNetworkHandler::DoInitialize() {
    // The question goes to the SDK, not to this object's own isInitialized, so a start made
    // elsewhere also ends here, before a new listener is built.
    if (SecondaryAdsSdk::IsInitialized()) return ToolsManagerWarning();
    if (!SecondaryAdsSdk::IsSupported()) {
        ToolsManager::LogWarning(LogTag(), "Secondary ads network is not supported on this device");
        return;
    }
    Info("Initializing the secondary ads network");
    Info("Game Id: " + Config().gameId);
    // The setting is in seconds and the SDK takes whole milliseconds: 1.5 becomes 1500, and a
    // fraction of a millisecond is cut off.
    SecondaryAdsSdk::SetLoadDelay(
        std::chrono::milliseconds(static_cast<int>(Settings().secondaryAdsConfig.simulatedLoadDelay * 1000)));
    // The SDK keeps the callbacks and may outlive this handler. _alive dies with the handler, so a
    // failed lock tells a callback to return before it touches `this`.
    std::weak_ptr<int> alive = _alive;
    SecondaryAdsSdk::Listener l;
    l.onInitialized = [this, alive] {
        if (alive.lock()) OnReady();
    };
    l.onInitializeFailed = [this, alive](const std::string& error, const std::string& message) {
        if (alive.lock()) Error("Secondary ads network initialization failed: " + error + " - " + message);
    };
    // Gives 1 for the interstitial placement, 2 for the reward one and 0 for others, which the
    // callbacks ignore. It reads Config() through `this`, so call it only after the alive check.
    // The callbacks hold copies, because this local ends with DoInitialize.
    auto kindOf = [this](const std::string& placement) {
        if (placement == Config().interstitialPlacement) return 1;
        if (placement == Config().rewardPlacement) return 2;
        return 0;
    };
    l.onLoaded = [this, alive, kindOf](const std::string& placement) {
        if (!alive.lock()) return;
        int kind = kindOf(placement);
        // A repeated load report for an ad that is already Loaded is dropped, so listeners hear of
        // it once.
        if (kind == 1 && InterstitialAdState != AdState::Loaded) NotifyInterstitialAdLoaded();
        if (kind == 2 && RewardAdState != AdState::Loaded) NotifyRewardAdLoaded();
    };
    l.onFailedToLoad = [this, alive, kindOf](const std::string& placement, const std::string& error,
                                             const std::string& message) {
        if (!alive.lock()) return;
        std::string text = "Error: " + error + " | Message: " + message;
        int kind = kindOf(placement);
        if (kind == 1) NotifyInterstitialAdFailedToLoad(text);
        if (kind == 2) NotifyRewardAdFailedToLoad(text);
    };
    l.onShowStart = [this, alive, kindOf](const std::string& placement) {
        if (!alive.lock()) return;
        int kind = kindOf(placement);
        if (kind == 1) NotifyInterstitialAdShown();
        if (kind == 2) NotifyRewardAdShown();
    };
    l.onShowFailed = [this, alive, kindOf](const std::string& placement, const std::string& error,
                                           const std::string& message) {
        if (!alive.lock()) return;
        std::string text = "Error: " + error + " | Message: " + message;
        int kind = kindOf(placement);
        if (kind == 1) NotifyInterstitialAdFailedToShown(text);
        if (kind == 2) NotifyRewardAdFailedToShown(text);
    };
    l.onShowComplete = [this, alive, kindOf](const std::string& placement, bool completed) {
        if (!alive.lock()) return;
        int kind = kindOf(placement);
        if (kind == 1) {
            // The close is reported before the next ad is requested, so the new loading state
            // follows the end of the old one.
            NotifyInterstitialAdClosed();
            if (preLoadInterstitialAds) LoadInterstitialAd();
        } else if (kind == 2) {
            // The grant comes before the close, and only for an ad watched to the end; a skipped
            // one is just closed and the next is loaded.
            if (completed) NotifyRewardAdGranted("", 0);
            NotifyRewardAdClosed();
            if (preLoadRewardAds) LoadRewardAd();
        }
    };
    l.onBannerLoaded = [this, alive](const std::string&) {
        if (!alive.lock()) return;
        BannerAdState = AdState::Loaded;
        NotifyBannerAdLoaded();
        // Shows the banner at once only if it is still wanted and preloading is on. Otherwise it
        // stays Loaded until a later show call.
        if (showBannerAd && preLoadBannerAds) ShowBannerAd();
    };
    l.onBannerError = [this, alive](const std::string&, const std::string& message) {
        if (!alive.lock()) return;
        // Listeners that saw the banner appear are told it is gone before they hear of the
        // failure. The state returns to None because DoLoadBannerAd refuses to start from any
        // other.
        if (BannerAdState == AdState::Shown) NotifyBannerAdHidden();
        BannerAdState = AdState::None;
        NotifyBannerAdFailedToLoad(message);
    };
    SecondaryAdsSdk::Initialize(Config().gameId, Settings().secondaryAdsConfig.enableTestAds, std::move(l));
}

void SecondaryAdsNetworkHandler::ToolsManagerWarning() {
    ToolsManager::LogWarning(LogTag(), "Secondary ads network is already initialized");
}

// Runs once the SDK reports success. The consent, age and child settings go out before the first
// load, so that the preloaded ads are requested under them.
void SecondaryAdsNetworkHandler::OnReady() {
    Info("Secondary ads network initialization complete");
    isInitialized = true;
    ConsentStatusUpdated();
    AgeUpdated();
    if (Settings().tagForChild) SecondaryAdsSdk::SetMetaData("user", "nonbehavioral", "true");
    if (bannerAdsEnabled) {
        Info("Banner ads are enabled, placement: " + Config().bannerPlacement);
        // Must be set before LoadBannerAd below, since the banner's loaded callback reads it to
        // decide whether to show.
        showBannerAd = Config().showBannerOnAppStart;
        showBannerOnStart = Config().showBannerOnAppStart;
    }
    if (interstitialAdsEnabled) Info("Interstitial ads are enabled, placement: " + Config().interstitialPlacement);
    if (rewardAdsEnabled) Info("Reward ads are enabled, placement: " + Config().rewardPlacement);
    if (bannerAdsEnabled && preLoadBannerAds) LoadBannerAd();
    if (interstitialAdsEnabled && preLoadInterstitialAds) LoadInterstitialAd();
    if (rewardAdsEnabled && preLoadRewardAds) LoadRewardAd();
}

// Unknown consent is not consent: only Personalized says "true".
void SecondaryAdsNetworkHandler::ConsentStatusUpdated() {
    SecondaryAdsSdk::SetMetaData("gdpr", "consent", consentStatus == ConsentType::Personalized ? "true" : "false");
}

void SecondaryAdsNetworkHandler::AgeUpdated() {
    if (!Settings().useAgeLimit) return;
    // An age equal to the limit counts as over it: with a limit of 16, 15 sends "false" and 16
    // sends "true".
    SecondaryAdsSdk::SetMetaData("privacy", "useroveragelimit", age < Settings().ageLimit ? "false" : "true");
}

void SecondaryAdsNetworkHandler::DoLoadBannerAd() {
    // Only one banner load runs at a time, and a banner that is Loaded or Shown is kept.
    if (BannerAdState != AdState::None) return;
    BannerAdState = AdState::Loading;
    NotifyBannerAdLoading();
    SecondaryAdsSdk::SetBannerPosition(SdkPosition(bannerPositionSource ? bannerPositionSource() : DoGetBannerPosition()));
    SecondaryAdsSdk::Load(AdKind::Banner, Config().bannerPlacement);
}

void SecondaryAdsNetworkHandler::DoShowBannerAd() {
    // Recorded before the state is looked at, so a call made during loading is remembered for the
    // loaded callback.
    showBannerAd = true;
    if (BannerAdState == AdState::Loaded) {
        // The position is asked for again, as it may have changed since the load.
        SecondaryAdsSdk::SetBannerPosition(
            SdkPosition(bannerPositionSource ? bannerPositionSource() : DoGetBannerPosition()));
        SecondaryAdsSdk::ShowBanner(Config().bannerPlacement);
        BannerAdState = AdState::Shown;
        NotifyBannerAdShown();
    } else if (BannerAdState == AdState::None) {
        LoadBannerAd();
    } else {
        Info(std::string("DoShowBannerAd: Nothing will happen because BannerAdState is: ") + StateName(BannerAdState));
    }
}

void SecondaryAdsNetworkHandler::DoHideBannerAd() {
    // This also withdraws a show that is still waiting for its load.
    showBannerAd = false;
    if (BannerAdState == AdState::Shown) {
        SecondaryAdsSdk::HideBanner();
        // Back to Loaded, not None: the next show can reuse this banner without another request.
        BannerAdState = AdState::Loaded;
        NotifyBannerAdHidden();
    } else {
        Info(std::string("DoHideBannerAd: Nothing will happen because BannerAdState is: ") + StateName(BannerAdState));
    }
}

void SecondaryAdsNetworkHandler::DoLoadInterstitialAd() {
    // The loading notice goes first, so it cannot follow a result that the SDK reports for this
    // request.
    NotifyInterstitialAdLoading();
    SecondaryAdsSdk::Load(AdKind::Interstitial, Config().interstitialPlacement);
}

void SecondaryAdsNetworkHandler::DoShowInterstitialAd() {
    NotifyInterstitialAdShowing();
    SecondaryAdsSdk::Show(AdKind::Interstitial, Config().interstitialPlacement);
}

void SecondaryAdsNetworkHandler::DoLoadRewardAd() {
    NotifyRewardAdLoading();
    SecondaryAdsSdk::Load(AdKind::Rewarded, Config().rewardPlacement);
}

void SecondaryAdsNetworkHandler::DoShowRewardAd() {
    NotifyRewardAdShowing();
    SecondaryAdsSdk::Show(AdKind::Rewarded, Config().rewardPlacement);
}

float SecondaryAdsNetworkHandler::DoGetBannerHeightInPixels() {
    return BannerHeightFor(Settings().secondaryAdsConfig.bannerHeight, screenDpi);
}

BannerPosition SecondaryAdsNetworkHandler::DoGetBannerPosition() { return Config().bannerPosition; }

} // namespace Quorrel::MobileTools
