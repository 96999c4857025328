/*
 * Splits an advert handler into public operations that check and Do operations that a derived
 * class fills in. Callers use the public half and the events; a derived class reports back through
 * the Notify half. Flags and states are public fields: the manager and the mediation set the
 * enabled flags from outside, and this has to happen before Initialize, because the mediation
 * reads its own flags there.
 */
#pragma once
// Base of everything that delivers adverts: one object per network, up to three kinds (banner,
// interstitial, rewarded), one state per kind. Public requests share one set of checks; the
// network's reports become state changes, log lines and events through the Notify operations.
#include <string>

#include "engine/base/Event.h"

namespace Quorrel::MobileTools {

// MobileAdsManager writes these numbers to its save file and range-checks them on loading, so
// existing values must keep their meaning.
enum class ConsentType : int { Unknown = 0, Personalized = 1, NonPersonalized = 2 };
enum class BannerPosition : int { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };

class AdNetworkHandler {
public:
    // The usual path is None, Loading, Loaded, Showing, Shown and back to None; a failure also
    // returns to None. Wait refuses both loads and shows.
    enum class AdState : int { None = 0, Loading = 1, Loaded = 2, Showing = 3, Shown = 4, Wait = 5 };
    static const char* StateName(AdState state);

    // MobileAdsManager owns its handlers through pointers to this base, so deleting them needs the
    // virtual destructor.
    virtual ~AdNetworkHandler() = default;

    bool isInitialized = false;
    bool bannerAdsEnabled = false;
    bool interstitialAdsEnabled = false;
    bool rewardAdsEnabled = false;
    bool preLoadBannerAds = true;
    bool preLoadInterstitialAds = true;
    bool preLoadRewardAds = true;
    ConsentType consentStatus = ConsentType::Unknown;
    int age = 0;
    bool showBannerOnStart = false;
    // Not maintained by the base: the banner Notify operations leave it as it is.
    AdState BannerAdState = AdState::None;
    AdState InterstitialAdState = AdState::None;
    AdState RewardAdState = AdState::None;

    engine::Event<> OnBannerAdLoading, OnBannerAdLoaded, OnBannerAdFailedToLoad, OnBannerAdShown, OnBannerAdHidden;
    engine::Event<> OnInterstitialAdLoading, OnInterstitialAdLoaded, OnInterstitialAdFailedToLoad,
        OnInterstitialAdShowing, OnInterstitialAdShown, OnInterstitialAdFailedToShown, OnInterstitialAdClosed;
    engine::Event<> OnRewardAdLoading, OnRewardAdLoaded, OnRewardAdFailedToLoad, OnRewardAdShowing, OnRewardAdShown,
        OnRewardAdFailedToShown, OnRewardAdClosed, OnRewardAdGranted;

    virtual std::string LogTag() const = 0;

    void Initialize();
    bool LoadBannerAd();
    bool LoadInterstitialAd();
    bool LoadRewardAd();
    void ShowBannerAd();
    void HideBannerAd();
    bool ShowInterstitialAd();
    bool ShowRewardAd();
    void SetConsentStatus(ConsentType status);
    void SetAge(int newAge);
    float GetBannerHeightInPixels();
    BannerPosition GetBannerPosition() { return DoGetBannerPosition(); }
    void PreLoadBannerAd();
    void PreLoadInterstitialAd();
    void PreLoadRewardAd();
    static void InvokeEvent(engine::Event<>& adEvent);

    void NotifyBannerAdLoading();
    void NotifyBannerAdLoaded();
    void NotifyBannerAdFailedToLoad(const std::string& error);
    void NotifyBannerAdShown();
    void NotifyBannerAdHidden();
    void NotifyInterstitialAdLoading();
    void NotifyInterstitialAdLoaded();
    void NotifyInterstitialAdFailedToLoad(const std::string& error);
    void NotifyInterstitialAdShowing();
    void NotifyInterstitialAdShown();
    void NotifyInterstitialAdFailedToShown(const std::string& error);
    void NotifyInterstitialAdClosed();
    void NotifyRewardAdLoading();
    void NotifyRewardAdLoaded();
    void NotifyRewardAdFailedToLoad(const std::string& error);
    void NotifyRewardAdShowing();
    void NotifyRewardAdShown();
    void NotifyRewardAdFailedToShown(const std::string& error);
    void NotifyRewardAdClosed();
    void NotifyRewardAdGranted(const std::string& rewardId, double rewardAmount);

protected:
    // Has to see to it that isInitialized becomes true; the base does not set it.
    virtual void DoInitialize() = 0;
    // The public operations call the Do operations for loading, showing and hiding after the
    // initialized and enabled checks have passed, so an implementation need not repeat them.
    virtual void DoLoadBannerAd() = 0;
    virtual void DoShowBannerAd() = 0;
    virtual void DoHideBannerAd() = 0;
    virtual void DoLoadInterstitialAd() = 0;
    virtual void DoShowInterstitialAd() = 0;
    virtual void DoLoadRewardAd() = 0;
    virtual void DoShowRewardAd() = 0;
    // Called after initialization, with the new value already in consentStatus.
    virtual void ConsentStatusUpdated() = 0;
    virtual void AgeUpdated() = 0;
    virtual float DoGetBannerHeightInPixels() = 0;
    // Unlike the height, the position is also asked for before initialization, so it must not
    // depend on it.
    virtual BannerPosition DoGetBannerPosition() = 0;

    void Info(const std::string& message) const;
    void Error(const std::string& message) const;
};

} // namespace Quorrel::MobileTools
