/*
 * Works through ordered lists of member handlers, one list and one index per advert kind, until a
 * member delivers. A member's failure event moves the index on and tries the next; its success is
 * reported upward as the mediation's own. The index stays on the member that delivered, so show
 * requests go to it, and returns to 0 when the advert is closed or hidden or the list is used up.
 * Members should be initialized before this handler, because its first loads start inside
 * DoInitialize and skip members that are not ready.
 */
#include "services/ads/CustomMediationHandler.h"

namespace Quorrel::MobileTools {
namespace {
constexpr const char* kNoneStarted = "No network handler could start loading an ad";
// Removes earlier subscribers first, so a handler listed twice for one kind still reacts once; two
// reactions would move the index two steps for one failure.
void Replace(engine::Event<>& event, std::function<void()> reaction) {
    event.Clear();
    event.Subscribe(std::move(reaction));
}
} // namespace

// The members are borrowed pointers and their events capture this, so members and mediation must
// stay alive together.
CustomMediationHandler::CustomMediationHandler(std::vector<AdNetworkHandler*> banner,
                                               std::vector<AdNetworkHandler*> interstitial,
                                               std::vector<AdNetworkHandler*> reward)
    : bannerNetworkHandlers(std::move(banner)),
      interstitialNetworkHandlers(std::move(interstitial)),
      rewardNetworkHandlers(std::move(reward)) {
    for (auto* h : bannerNetworkHandlers) {
        h->bannerAdsEnabled = true;
        h->preLoadBannerAds = false;
        Replace(h->OnBannerAdLoaded, [this] { OnBannerLoaded(); });
        Replace(h->OnBannerAdFailedToLoad, [this] {
            // A failure reported while no load is under way, for instance with a banner already
            // shown, must not move the index away from the current member.
            if (BannerAdState != AdState::Loading) return;
            ++curBannerIndex;
            // With three members, failures at 0 and 1 lead on to 1 and 2; the failure at 2 makes
            // the index 3, equal to the size, so it goes back to 0 and one failure is reported for
            // the whole round.
            if (curBannerIndex < static_cast<int>(bannerNetworkHandlers.size())) {
                TryLoadBanner();
                return;
            }
            curBannerIndex = 0;
            BannerAdState = AdState::None;
            NotifyBannerAdFailedToLoad("All network handlers failed to load an banner ad");
        });
        Replace(h->OnBannerAdShown, [this] {
            BannerAdState = AdState::Shown;
            NotifyBannerAdShown();
        });
        Replace(h->OnBannerAdHidden, [this] {
            BannerAdState = AdState::None;
            NotifyBannerAdHidden();
            // Reset after the notification, so listeners asking for height or position during it
            // still reach the member that was hidden.
            curBannerIndex = 0;
        });
    }
    for (auto* h : interstitialNetworkHandlers) {
        h->interstitialAdsEnabled = true;
        h->preLoadInterstitialAds = false;
        Replace(h->OnInterstitialAdLoaded, [this] { NotifyInterstitialAdLoaded(); });
        Replace(h->OnInterstitialAdShowing, [this] { NotifyInterstitialAdShowing(); });
        Replace(h->OnInterstitialAdShown, [this] { NotifyInterstitialAdShown(); });
        Replace(h->OnInterstitialAdFailedToLoad, [this] {
            ++curInterstitialIndex;
            if (curInterstitialIndex < static_cast<int>(interstitialNetworkHandlers.size())) {
                TryLoadInterstitial();
                return;
            }
            curInterstitialIndex = 0;
            NotifyInterstitialAdFailedToLoad("All network handlers failed to load an interstitial ad");
        });
        Replace(h->OnInterstitialAdFailedToShown, [this] {
            ++curInterstitialIndex;
            if (curInterstitialIndex < static_cast<int>(interstitialNetworkHandlers.size())) {
                // The show that failed is reported too, so its listeners stop waiting for it.
                NotifyInterstitialAdFailedToShown("Network handler failed to shown an interstitial ad, trying the next one");
                // The load goes on from the next member rather than from 0. Its advert is not
                // shown on arrival; a new show request is needed.
                DoLoadInterstitialAd();
                return;
            }
            curInterstitialIndex = 0;
            NotifyInterstitialAdFailedToShown("All network handlers failed to shown an interstitial ad");
        });
        Replace(h->OnInterstitialAdClosed, [this] {
            curInterstitialIndex = 0;
            NotifyInterstitialAdClosed();
            // The report above has set the state to None, which LoadInterstitialAd requires. If a
            // listener has already started a load, this call is refused with a log line.
            LoadInterstitialAd();
        });
    }
    for (auto* h : rewardNetworkHandlers) {
        h->rewardAdsEnabled = true;
        h->preLoadRewardAds = false;
        Replace(h->OnRewardAdLoaded, [this] {
            Info("RewardLoaded: cur index: " + std::to_string(curRewardIndex));
            NotifyRewardAdLoaded();
        });
        Replace(h->OnRewardAdShowing, [this] { NotifyRewardAdShowing(); });
        Replace(h->OnRewardAdShown, [this] { NotifyRewardAdShown(); });
        Replace(h->OnRewardAdFailedToLoad, [this] {
            ++curRewardIndex;
            if (curRewardIndex < static_cast<int>(rewardNetworkHandlers.size())) {
                TryLoadReward();
                return;
            }
            curRewardIndex = 0;
            NotifyRewardAdFailedToLoad("All network handlers failed to load a reward ad");
        });
        Replace(h->OnRewardAdFailedToShown, [this] {
            ++curRewardIndex;
            if (curRewardIndex < static_cast<int>(rewardNetworkHandlers.size())) {
                NotifyRewardAdFailedToShown("Network handler failed to shown a reward ad, trying the next one");
                DoLoadRewardAd();
                return;
            }
            curRewardIndex = 0;
            NotifyRewardAdFailedToShown("All network handlers failed to shown a reward ad");
        });
        Replace(h->OnRewardAdClosed, [this] {
            curRewardIndex = 0;
            NotifyRewardAdClosed();
            LoadRewardAd();
        });
        // The event type carries no arguments, so the reward's id and amount do not reach this
        // level; what is passed up is the fact of the grant.
        Replace(h->OnRewardAdGranted, [this] { NotifyRewardAdGranted("", 0); });
    }
}

void CustomMediationHandler::DoInitialize() {
    // An enabled kind without members is switched off, so later requests are refused with a
    // message instead of running through an empty list.
    if (bannerAdsEnabled && bannerNetworkHandlers.empty()) {
        Error("There are no banner ad networks selected, banner ads will not show");
        bannerAdsEnabled = false;
    }
    if (interstitialAdsEnabled && interstitialNetworkHandlers.empty()) {
        Error("There are no interstitial ad networks selected, interstitial ads will not show");
        interstitialAdsEnabled = false;
    }
    if (rewardAdsEnabled && rewardNetworkHandlers.empty()) {
        Error("There are no reward ad networks selected, reward ads will not show");
        rewardAdsEnabled = false;
    }
    // Set before the loads below, which would otherwise be refused.
    isInitialized = true;
    if (bannerAdsEnabled) LoadBannerAd();
    if (interstitialAdsEnabled) LoadInterstitialAd();
    if (rewardAdsEnabled) LoadRewardAd();
}

AdNetworkHandler* CustomMediationHandler::CurrentBanner() const {
    if (curBannerIndex < 0 || curBannerIndex >= static_cast<int>(bannerNetworkHandlers.size())) return nullptr;
    return bannerNetworkHandlers[curBannerIndex];
}

void CustomMediationHandler::DoLoadBannerAd() {
    // The banner Notify operations do not write BannerAdState, and the reactions to loaded and
    // failed events test for Loading, so it is set before the first member is asked.
    BannerAdState = AdState::Loading;
    NotifyBannerAdLoading();
    TryLoadBanner();
}

// Asks members from the current index until one accepts. Accepting ends the loop, but the outcome
// comes through the member's events; if a failure arrives during the call, its reaction has
// already run this method again for the next index.
void CustomMediationHandler::TryLoadBanner() {
    for (; curBannerIndex < static_cast<int>(bannerNetworkHandlers.size()); ++curBannerIndex) {
        auto* h = bannerNetworkHandlers[curBannerIndex];
        if (h->BannerAdState == AdState::Loaded) {
            OnBannerLoaded();
            return;
        }
        // isInitialized is tested first to pass over members that are not ready without the error
        // line LoadBannerAd would log.
        if (h->isInitialized && h->LoadBannerAd()) return;
    }
    curBannerIndex = 0;
    BannerAdState = AdState::None;
    NotifyBannerAdFailedToLoad(kNoneStarted);
}

void CustomMediationHandler::OnBannerLoaded() {
    if (BannerAdState != AdState::Loading) return;
    BannerAdState = AdState::Loaded;
    NotifyBannerAdLoaded();
    auto* current = CurrentBanner();
    // A show asked for during the load is carried out now. Otherwise the member's
    // showBannerOnStart can bring the banner up, and firstShown limits that to one time.
    if (showBanner) {
        AdNetworkHandler::ShowBannerAd();
    } else if (!firstShown && current && current->showBannerOnStart) {
        firstShown = true;
        AdNetworkHandler::ShowBannerAd();
    }
}

// Records the wish first: in None a load is started and OnBannerLoaded shows the result, in
// Loading the wish alone is enough, and in Shown nothing more happens.
void CustomMediationHandler::DoShowBannerAd() {
    showBanner = true;
    if (BannerAdState == AdState::Loaded) {
        if (auto* h = CurrentBanner()) h->ShowBannerAd();
    } else if (BannerAdState == AdState::None) {
        LoadBannerAd();
    }
}

void CustomMediationHandler::DoHideBannerAd() {
    // Withdrawn even if no banner is up, so a show asked for earlier is not carried out when the
    // load ends.
    showBanner = false;
    if (BannerAdState == AdState::Shown)
        if (auto* h = CurrentBanner()) h->HideBannerAd();
}

void CustomMediationHandler::DoLoadInterstitialAd() {
    NotifyInterstitialAdLoading();
    TryLoadInterstitial();
}

void CustomMediationHandler::TryLoadInterstitial() {
    for (; curInterstitialIndex < static_cast<int>(interstitialNetworkHandlers.size()); ++curInterstitialIndex) {
        auto* h = interstitialNetworkHandlers[curInterstitialIndex];
        if (h->InterstitialAdState == AdState::Loaded) {
            NotifyInterstitialAdLoaded();
            return;
        }
        if (h->isInitialized && h->LoadInterstitialAd()) return;
    }
    curInterstitialIndex = 0;
    NotifyInterstitialAdFailedToLoad(kNoneStarted);
}

void CustomMediationHandler::DoShowInterstitialAd() {
    if (curInterstitialIndex < static_cast<int>(interstitialNetworkHandlers.size()))
        interstitialNetworkHandlers[curInterstitialIndex]->ShowInterstitialAd();
}

void CustomMediationHandler::DoLoadRewardAd() {
    NotifyRewardAdLoading();
    TryLoadReward();
}

void CustomMediationHandler::TryLoadReward() {
    for (; curRewardIndex < static_cast<int>(rewardNetworkHandlers.size()); ++curRewardIndex) {
        auto* h = rewardNetworkHandlers[curRewardIndex];
        // A member that already holds an advert is not asked to load, so its success is reported
        // here instead of through its loaded event.
        if (h->RewardAdState == AdState::Loaded) {
            NotifyRewardAdLoaded();
            return;
        }
        if (h->isInitialized && h->LoadRewardAd()) return;
    }
    curRewardIndex = 0;
    NotifyRewardAdFailedToLoad(kNoneStarted);
}

void CustomMediationHandler::DoShowRewardAd() {
    if (curRewardIndex < static_cast<int>(rewardNetworkHandlers.size()))
        rewardNetworkHandlers[curRewardIndex]->ShowRewardAd();
}

float CustomMediationHandler::DoGetBannerHeightInPixels() {
    auto* h = CurrentBanner();
    return h ? h->GetBannerHeightInPixels() : 0.f;
}

BannerPosition CustomMediationHandler::DoGetBannerPosition() {
    auto* h = CurrentBanner();
    return h ? h->GetBannerPosition() : BannerPosition::Bottom;
}

} // namespace Quorrel::MobileTools
