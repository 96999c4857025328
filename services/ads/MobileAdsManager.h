#pragma once
// The one component through which the game asks for adverts: consent and age (kept in the "ads"
// tool save file), the consent prompt on first run, the reachability wait, the handlers per kind,
// the interstitial pacing, close and reward continuations, and retries of failed loads.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "engine/core/Routine.h"
#include "services/SingletonComponent.h"
#include "services/ads/AdNetworkHandler.h"
#include "services/ads/MobileAdsSettings.h"

namespace Quorrel::MobileTools {

class MobileAdsManager : public SingletonComponent<MobileAdsManager> {
public:
    static constexpr const char* LogTag = "MobileAdsManager";
    using ConsentType = Quorrel::MobileTools::ConsentType;

    // What the "privacy" popup is shown with; `onConfirm` takes the chosen age.
    struct PrivacyRequest {
        std::string type = "OnStart";
        std::string header, description, confirm;
        std::function<void(int age)> onConfirm;
    };
    // Wired by the game: the popup opener and the count of loads in flight (+1 / -1). Without a
    // popup opener the prompt waits for ConfirmConsent.
    static inline std::function<void(const PrivacyRequest&)> showPrivacyPopup;
    static inline std::function<void(int delta)> changeAsyncCount;

    bool IsInitialized() const { return initialized && isAdsInitialized; }
    bool AreAdsEnabled() const;
    bool AreBannerAdsEnabled() const;
    bool AreInterstitialAdsEnabled() const;
    bool AreRewardAdsEnabled() const;
    AdNetworkHandler* BannerAdHandler() const;
    AdNetworkHandler* InterstitialAdHandler() const;
    AdNetworkHandler* RewardAdHandler() const;
    AdNetworkHandler::AdState BannerAdState() const;
    AdNetworkHandler::AdState InterstitialAdState() const;
    AdNetworkHandler::AdState RewardAdState() const;
    ConsentType ConsentStatus() const { return _consentStatus; }
    int Age() const { return _age; }
    AdNetworkHandler* GetAdNetworkHandler(const std::string& networkId) const;

    bool ShowInterstitialAd(std::function<void()> onFinished = {});
    bool ShowRewardAd(std::function<void()> onRewardAdClosedCallback, std::function<void()> onRewardGrantedCallback);
    void LoadBannerAd();
    void LoadInterstitialAd();
    void LoadRewardAd();
    void ShowBannerAd();
    void HideBannerAd();
    float GetBannerHeightInPixels() const;
    BannerPosition GetBannerPosition() const;
    void SetConsentStatus(ConsentType consentStatus, int age);
    void SetConsentStatus(ConsentType consentStatus);
    // The prompt's confirmation: what the popup's callback does.
    void ConfirmConsent(int age);
    bool IsWaitingForConsent() const { return _waitingForConsent; }
    bool IsReachabilityRunning() const { return _reachabilityRunning; }
    // Writes "consent_status" and "age" to the save file.
    void Save() const;

    engine::Event<> OnInitialized;
    engine::Event<> OnBannerAdLoading, OnBannerAdLoaded, OnBannerAdFailedToLoad, OnBannerAdShown, OnBannerAdHidden;
    engine::Event<> OnInterstitialAdLoading, OnInterstitialAdLoaded, OnInterstitialAdFailedToLoad,
        OnInterstitialAdShowing, OnInterstitialAdShown, OnInterstitialAdFailedToShown, OnInterstitialAdClosed;
    engine::Event<> OnRewardAdLoading, OnRewardAdLoaded, OnRewardAdFailedToLoad, OnRewardAdShowing, OnRewardAdShown,
        OnRewardAdFailedToShown, OnRewardAdClosed, OnRewardAdGranted;
    engine::Event<ConsentType> OnChangedUserConsent;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

protected:
    void OnInitialize() override;

private:
    enum class Kind { Banner, Interstitial, Reward };
    engine::Routine ReachabilityRoutine();
    void StartReachability();
    void InitializeAds();
    void CreateHandlers();
    AdNetworkHandler* CreateHandler(const std::string& id);
    void Relay(Kind kind, AdNetworkHandler* handler);
    void StartRetry(Kind kind);
    engine::Routine RetryRoutine(Kind kind);
    const std::string& NetworkIdOf(Kind kind) const;

    bool isAdsInitialized = false;
    engine::DateTime interstitialShownTime = engine::DateTime::MinValue();
    std::vector<std::pair<std::string, std::unique_ptr<AdNetworkHandler>>> networkHandlers;
    std::function<void()> onInterstitialAdClosedCallback, onRewardAdClosedCallback, onRewardGrantedCallback;
    engine::RoutineHandle bannerRetryRoutine, interstitialRetryRoutine, rewardRetryRoutine;
    ConsentType _consentStatus = ConsentType::Unknown;
    int _age = 0;
    bool _waitingForConsent = false;
    bool _reachabilityRunning = false;
};

} // namespace Quorrel::MobileTools
