/*
 * Puts shared checks in front of a network's advert operations and turns the network's reports
 * into state, log lines and events. A public request is refused unless the handler is initialized
 * and the kind enabled; then it goes to the derived class's Do operation. The derived class
 * answers through the Notify operations, which log, update InterstitialAdState or RewardAdState
 * and raise the matching event. Those two states decide whether later loads and shows are
 * accepted, so a report that is left out keeps the handler in its previous state.
 */
#include "services/ads/AdNetworkHandler.h"

#include <fmt/format.h>

#include "services/ToolsManager.h"

namespace Quorrel::MobileTools {
namespace {
// The separator belongs to the suffix, so "timeout" gives "Banner Ad failed to load, error:
// timeout" and a report without details ends after "load".
std::string Suffix(const std::string& error) { return error.empty() ? std::string() : ", error: " + error; }
// Showing counts as well as Shown: the other full-screen kind must be refused from the moment the
// network takes over, not just once the advert is visible.
bool IsOnScreen(AdNetworkHandler::AdState s) {
    return s == AdNetworkHandler::AdState::Showing || s == AdNetworkHandler::AdState::Shown;
}
} // namespace

const char* AdNetworkHandler::StateName(AdState state) {
    switch (state) {
    case AdState::None: return "None";
    case AdState::Loading: return "Loading";
    case AdState::Loaded: return "Loaded";
    case AdState::Showing: return "Showing";
    case AdState::Shown: return "Shown";
    case AdState::Wait: return "Wait";
    }
    return "None";
}

void AdNetworkHandler::Info(const std::string& message) const { ToolsManager::Log(LogTag(), message); }
void AdNetworkHandler::Error(const std::string& message) const { ToolsManager::LogError(LogTag(), message); }

void AdNetworkHandler::Initialize() {
    // The flag is not set here: the derived class sets it when it is ready, as the mediation does
    // inside DoInitialize. Until then requests are refused, and another Initialize call reaches
    // DoInitialize again.
    if (!isInitialized) DoInitialize();
}

// True means the request was handed to the network, not that a banner has arrived. Unlike the
// other two kinds there is no state check, so a repeated call reaches the network again.
bool AdNetworkHandler::LoadBannerAd() {
    if (!isInitialized) {
        Error("Cannot show banner, network handler has not been initialized");
        return false;
    }
    if (!bannerAdsEnabled) {
        Error("Cannot show banner, banner ads have not been selected for this ad network");
        return false;
    }
    DoLoadBannerAd();
    return true;
}

bool AdNetworkHandler::LoadInterstitialAd() {
    if (!isInitialized) {
        Error("Cannot pre-load interstitial ad, network handler has not been initialized");
        return false;
    }
    if (!interstitialAdsEnabled) {
        Error("Cannot pre-load interstitial ad, interstitial ads have not been selected for this ad network");
        return false;
    }
    // A load starts from None alone, so an advert that is loading, loaded, on screen or in Wait is
    // not replaced by a second one.
    if (InterstitialAdState != AdState::None) {
        Info(std::string("Interstitial ad will not be pre-loaded because the AdState is not None, AdState: ") +
             StateName(InterstitialAdState));
        return false;
    }
    DoLoadInterstitialAd();
    return true;
}

bool AdNetworkHandler::LoadRewardAd() {
    if (!isInitialized) {
        Error("Cannot pre-load reward ad, network handler has not been initialized");
        return false;
    }
    if (!rewardAdsEnabled) {
        Error("Cannot pre-load reward ad, reward ads have not been selected for this ad network");
        return false;
    }
    if (RewardAdState != AdState::None) {
        Info(std::string("Reward ad will not be pre-loaded because the AdState is not None, AdState: ") +
             StateName(RewardAdState));
        return false;
    }
    DoLoadRewardAd();
    return true;
}

void AdNetworkHandler::ShowBannerAd() {
    Info("Showing banner ad");
    if (!isInitialized) return Error("Cannot show banner, network handler has not been initialized");
    if (!bannerAdsEnabled) return Error("Cannot show banner, banner ads have not been selected for this ad network");
    DoShowBannerAd();
}

void AdNetworkHandler::HideBannerAd() {
    Info("Hiding banner ad");
    if (!isInitialized) return Error("Cannot show/hide banner, network handler has not been initialized");
    if (!bannerAdsEnabled)
        return Error("Cannot show/hide banner, banner ads have not been selected for this ad network");
    DoHideBannerAd();
}

// True means a loaded advert was passed to DoShowInterstitialAd; whether it reached the screen
// comes through the Notify operations. The other paths return false and show nothing, so the
// caller can go on at once.
bool AdNetworkHandler::ShowInterstitialAd() {
    Info("Showing interstitial ad");
    if (!isInitialized) {
        Error("Cannot show interstitial ad, network handler has not been initialized");
        return false;
    }
    if (!interstitialAdsEnabled) {
        Error("Cannot show interstitial ad, interstitial ads have not been selected for this ad network");
        return false;
    }
    if (IsOnScreen(RewardAdState)) {
        Info("Interstitial ad will not show because the reward ad is showing");
        return false;
    }
    switch (InterstitialAdState) {
    case AdState::None:
        Info("Interstitial ad will not show because there is no loaded interstitial ad to show, loading one now");
        // The checks of LoadInterstitialAd have been made already, so the load is started
        // directly. The advert is not shown when it arrives; the caller has to ask again.
        DoLoadInterstitialAd();
        return false;
    case AdState::Loading:
        Info("Interstitial ad will not show because there is no loaded interstitial ad to show, the interstitial ad is currently being loaded");
        return false;
    case AdState::Loaded: DoShowInterstitialAd(); return true;
    case AdState::Showing: Info("Interstitial ad is about to show"); return false;
    case AdState::Shown: Info("Interstitial ad is already showing"); return false;
    case AdState::Wait: Info("Interstitial ad will not show because the AdState is set to Wait"); return false;
    }
    return false;
}

bool AdNetworkHandler::ShowRewardAd() {
    Info("Showing reward ad");
    if (!isInitialized) {
        Error("Cannot show reward ad, network handler has not been initialized");
        return false;
    }
    if (!rewardAdsEnabled) {
        Error("Cannot show reward ad, reward ads have not been selected for this ad network");
        return false;
    }
    // The mirror of the test in ShowInterstitialAd: the two full-screen kinds of one handler
    // exclude each other.
    if (IsOnScreen(InterstitialAdState)) {
        Info("Reward ad will not show because the interstitial ad is showing");
        return false;
    }
    switch (RewardAdState) {
    case AdState::None:
        Info("Reward ad will not show because there is no loaded reward ad to show, loading one now");
        DoLoadRewardAd();
        return false;
    case AdState::Loading:
        Info("Reward ad will not show because there is no loaded reward ad to show, the reward ad is currently being loaded");
        return false;
    case AdState::Loaded: DoShowRewardAd(); return true;
    case AdState::Showing: Info("Reward ad is about to show"); return false;
    case AdState::Shown: Info("Reward ad is already showing"); return false;
    case AdState::Wait: Info("Reward ad will not show because the AdState is set to Wait"); return false;
    }
    return false;
}

void AdNetworkHandler::SetConsentStatus(ConsentType status) {
    // An unchanged value causes no call to the network. Before initialization the value is just
    // stored, and the derived class can read it in DoInitialize.
    if (status == consentStatus) return;
    consentStatus = status;
    if (isInitialized) ConsentStatusUpdated();
}

void AdNetworkHandler::SetAge(int newAge) {
    if (newAge == age) return;
    age = newAge;
    if (isInitialized) AgeUpdated();
}

float AdNetworkHandler::GetBannerHeightInPixels() { return isInitialized ? DoGetBannerHeightInPixels() : 0.f; }

// Depends on the preLoad flag, which LoadBannerAd itself ignores. The mediation clears that flag
// on its members, so this call does nothing for them.
void AdNetworkHandler::PreLoadBannerAd() {
    if (preLoadBannerAds) LoadBannerAd();
}
void AdNetworkHandler::PreLoadInterstitialAd() {
    if (preLoadInterstitialAds) LoadInterstitialAd();
}
void AdNetworkHandler::PreLoadRewardAd() {
    if (preLoadRewardAds) LoadRewardAd();
}

void AdNetworkHandler::InvokeEvent(engine::Event<>& adEvent) {
    if (!adEvent.Empty()) adEvent.Invoke();
}

// The banner reports leave BannerAdState alone, unlike those of the other two kinds; a derived
// class has to set it itself, as CustomMediationHandler does before it calls them.
void AdNetworkHandler::NotifyBannerAdLoading() { Info("Banner Ad loading"); InvokeEvent(OnBannerAdLoading); }
void AdNetworkHandler::NotifyBannerAdLoaded() { Info("Banner Ad loaded"); InvokeEvent(OnBannerAdLoaded); }
void AdNetworkHandler::NotifyBannerAdFailedToLoad(const std::string& error) {
    Error("Banner Ad failed to load" + Suffix(error));
    InvokeEvent(OnBannerAdFailedToLoad);
}
void AdNetworkHandler::NotifyBannerAdShown() { Info("Banner Ad shown"); InvokeEvent(OnBannerAdShown); }
void AdNetworkHandler::NotifyBannerAdHidden() { Info("Banner Ad hidden"); InvokeEvent(OnBannerAdHidden); }

void AdNetworkHandler::NotifyInterstitialAdLoading() {
    Info("Interstitial Ad loading");
    // In the interstitial reports the state changes before the event, so a listener may react with
    // a new request at once. On a close, for example, the mediation reloads from inside the event,
    // and the member would refuse if its state were not None already.
    InterstitialAdState = AdState::Loading;
    InvokeEvent(OnInterstitialAdLoading);
}
void AdNetworkHandler::NotifyInterstitialAdLoaded() {
    Info("Interstitial Ad loaded");
    InterstitialAdState = AdState::Loaded;
    InvokeEvent(OnInterstitialAdLoaded);
}
void AdNetworkHandler::NotifyInterstitialAdFailedToLoad(const std::string& error) {
    Error("Interstitial Ad failed to load" + Suffix(error));
    // Back to None, the one state from which a new load is accepted; staying in Loading would
    // block further loads.
    InterstitialAdState = AdState::None;
    InvokeEvent(OnInterstitialAdFailedToLoad);
}
void AdNetworkHandler::NotifyInterstitialAdShowing() {
    Info("Interstitial Ad showing");
    InterstitialAdState = AdState::Showing;
    InvokeEvent(OnInterstitialAdShowing);
}
void AdNetworkHandler::NotifyInterstitialAdShown() {
    Info("Interstitial Ad shown");
    InterstitialAdState = AdState::Shown;
    InvokeEvent(OnInterstitialAdShown);
}
void AdNetworkHandler::NotifyInterstitialAdFailedToShown(const std::string& error) {
    Error("Interstitial Ad failed to shown" + Suffix(error));
    // An advert that could not be shown counts as used up: the next show request finds None and
    // starts a new load.
    InterstitialAdState = AdState::None;
    InvokeEvent(OnInterstitialAdFailedToShown);
}
void AdNetworkHandler::NotifyInterstitialAdClosed() {
    Info("Interstitial Ad closed");
    InterstitialAdState = AdState::None;
    InvokeEvent(OnInterstitialAdClosed);
}

void AdNetworkHandler::NotifyRewardAdLoading() {
    Info("Reward Ad loading");
    RewardAdState = AdState::Loading;
    InvokeEvent(OnRewardAdLoading);
}
void AdNetworkHandler::NotifyRewardAdLoaded() {
    Info("Reward Ad loaded");
    RewardAdState = AdState::Loaded;
    InvokeEvent(OnRewardAdLoaded);
}
void AdNetworkHandler::NotifyRewardAdFailedToLoad(const std::string& error) {
    Error("Reward Ad failed to load" + Suffix(error));
    RewardAdState = AdState::None;
    InvokeEvent(OnRewardAdFailedToLoad);
}
void AdNetworkHandler::NotifyRewardAdShowing() {
    Info("Reward Ad showing");
    RewardAdState = AdState::Showing;
    InvokeEvent(OnRewardAdShowing);
}
void AdNetworkHandler::NotifyRewardAdShown() {
    Info("Reward Ad shown");
    RewardAdState = AdState::Shown;
    InvokeEvent(OnRewardAdShown);
}
void AdNetworkHandler::NotifyRewardAdFailedToShown(const std::string& error) {
    Error("Reward Ad failed to shoown" + Suffix(error));
    RewardAdState = AdState::None;
    InvokeEvent(OnRewardAdFailedToShown);
}
void AdNetworkHandler::NotifyRewardAdClosed() {
    Info("Reward Ad closed");
    // A close may arrive when a new load has already begun. Clearing the state only from Showing
    // or Shown keeps that Loading or Loaded state, while the event is raised in either case.
    if (IsOnScreen(RewardAdState)) RewardAdState = AdState::None;
    InvokeEvent(OnRewardAdClosed);
}
void AdNetworkHandler::NotifyRewardAdGranted(const std::string& rewardId, double rewardAmount) {
    // The id and amount end in the log line, for example "rewardId: gems, rewardAmount: 2.5"; the
    // event has no arguments, so listeners learn just that a reward was granted. The state is
    // untouched, because the advert may still be on screen.
    Info(fmt::format("Reward Ad reward granted, rewardId: {0}, rewardAmount: {1}", rewardId, rewardAmount));
    InvokeEvent(OnRewardAdGranted);
}

} // namespace Quorrel::MobileTools
