#pragma once
// The primary network: its SDK reports on a worker thread, so every report is queued on the
// main-thread queue and handled there.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "services/ads/AdNetworkHandler.h"
#include "services/ads/MobileAdsSettings.h"

namespace Quorrel::MobileTools {

class PrimaryAdsNetworkHandler : public AdNetworkHandler {
public:
    // `host` runs the start-up delay; without one the network starts at once.
    explicit PrimaryAdsNetworkHandler(engine::Ref<engine::Behaviour> host = nullptr);
    std::string LogTag() const override { return MobileAdsSettings::PrimaryAdsNetworkId; }
    // Banner height by configured size; sizes that follow the screen report 0.
    static float BannerHeightForSize(int bannerSize);
    static BannerPosition PositionFor(int adPosition);
    // "12" for a child-tagged app, then the user's age when the age limit is used.
    std::string RequestAge() const;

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
    void FinishInitialize();
    const MobileAdsSettings::PrimaryPlatformConfig& Config() const;
    std::string UnitId(const std::string& configured, const std::string& test) const;
    // Queues a report for the main thread, dropped when this handler is gone by then.
    std::function<void()> OnMain(std::function<void()> report);

    engine::Ref<engine::Behaviour> _host;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    bool showBannerAd = false;
};

} // namespace Quorrel::MobileTools
