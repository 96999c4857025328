#pragma once
// The waterfall behind the id "Mediation": per kind an ordered list of single-network handlers,
// tried in order until one delivers, falling through to the next on every failure.
#include <vector>

#include "services/ads/AdNetworkHandler.h"

namespace Quorrel::MobileTools {

class CustomMediationHandler : public AdNetworkHandler {
public:
    CustomMediationHandler(std::vector<AdNetworkHandler*> banner, std::vector<AdNetworkHandler*> interstitial,
                           std::vector<AdNetworkHandler*> reward);
    std::string LogTag() const override { return "CustomMediation"; }

    int curBannerIndex = 0;
    int curInterstitialIndex = 0;
    int curRewardIndex = 0;
    bool firstShown = false;
    bool showBanner = false;

protected:
    void DoInitialize() override;
    void DoLoadBannerAd() override;
    void DoShowBannerAd() override;
    void DoHideBannerAd() override;
    void DoLoadInterstitialAd() override;
    void DoShowInterstitialAd() override;
    void DoLoadRewardAd() override;
    void DoShowRewardAd() override;
    void ConsentStatusUpdated() override {}
    void AgeUpdated() override {}
    float DoGetBannerHeightInPixels() override;
    BannerPosition DoGetBannerPosition() override;

private:
    void TryLoadBanner();
    void TryLoadInterstitial();
    void TryLoadReward();
    void OnBannerLoaded();
    AdNetworkHandler* CurrentBanner() const;

    std::vector<AdNetworkHandler*> bannerNetworkHandlers, interstitialNetworkHandlers, rewardNetworkHandlers;
};

} // namespace Quorrel::MobileTools
