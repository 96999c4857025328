#pragma once
// The secondary network: its SDK answers on the main thread, placements name the kinds.
#include <memory>

#include "services/ads/AdNetworkHandler.h"
#include "services/ads/MobileAdsSettings.h"

namespace Quorrel::MobileTools {

class SecondaryAdsNetworkHandler : public AdNetworkHandler {
public:
    SecondaryAdsNetworkHandler();
    std::string LogTag() const override { return MobileAdsSettings::SecondaryAdsNetworkId; }
    // Where the banner handler of the manager says the banner goes; null: this handler's own.
    std::function<BannerPosition()> bannerPositionSource;
    // Banner height in pixels for a screen density; ties round to even.
    static float BannerHeightFor(float bannerHeight, float dpi);
    // The simulated screen has no density of its own.
    static inline float screenDpi = 160;

protected:
    void DoInitialize() override;
    void DoLoadBannerAd() override;
    void DoShowBannerAd() override;
    void DoHideBannerAd() override;
    void DoLoadInterstitialAd() override;
    void DoShowInterstitialAd() override;
    void DoLoadRewardAd() override;
    void DoShowRewardAd() override;
    void ConsentStatusUpdated() override;
    void AgeUpdated() override;
    float DoGetBannerHeightInPixels() override;
    BannerPosition DoGetBannerPosition() override;

private:
    void OnReady();
    void ToolsManagerWarning();
    const MobileAdsSettings::SecondaryPlatformConfig& Config() const;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    bool showBannerAd = false;
};

} // namespace Quorrel::MobileTools
