#pragma once
// A network whose SDK is not part of the app: it never starts, so every request fails the base checks.
#include "services/ads/AdNetworkHandler.h"
#include "services/ads/MobileAdsSettings.h"

namespace Quorrel::MobileTools {

class StubAdsNetworkHandler : public AdNetworkHandler {
public:
    std::string LogTag() const override { return MobileAdsSettings::StubAdsNetworkId; }

protected:
    void DoInitialize() override {
        Info("Initializing the stub ads network");
        Error("The stub ads network has not been set up in the settings");
    }
    void DoLoadBannerAd() override {}
    void DoShowBannerAd() override {}
    void DoHideBannerAd() override {}
    void DoLoadInterstitialAd() override {}
    void DoShowInterstitialAd() override {}
    void DoLoadRewardAd() override {}
    void DoShowRewardAd() override {}
    void ConsentStatusUpdated() override {}
    void AgeUpdated() override {}
    float DoGetBannerHeightInPixels() override { return 0; }
    BannerPosition DoGetBannerPosition() override {
        return MobileAdsSettings::Instance()->stubAdsConfig.androidConfig.bannerPosition;
    }
};

} // namespace Quorrel::MobileTools
