#include "core/MobileServices.h"

#include "services/ToolsManager.h"
#include "services/ads/MobileAdsManager.h"

namespace Quorrel::Frolix::General::Common {

namespace {
void NotStarted(const char* what) {
    MobileTools::ToolsManager::LogWarning("GameManager", std::string(what) + ": the service is not started");
}
} // namespace

MobileServices MobileServices::Neutral() {
    MobileServices s;
    s.adsInitialized = [] { return false; };
    s.showInterstitialAd = [](std::function<void()>) {
        NotStarted("ShowInterstitialAd");
        return false;
    };
    s.checkAppUpdate = [](std::function<void(AppUpdate)> answer) {
        NotStarted("CheckAppUpdate");
        if (answer) answer(AppUpdate{});
    };
    s.openUrl = [](const std::string&) { NotStarted("OpenURL"); };
    s.sendNotification = [](const std::string&, const std::string&, const std::string&, const std::string&,
                            engine::DateTime) { NotStarted("SendNotification"); };
    s.cancelNotifications = [](bool) { NotStarted("CancelNotifications"); };
    s.requestReview = [](bool, bool, std::function<void(ReviewAnswer)> answer) {
        NotStarted("RequestReview");
        if (answer) answer(ReviewAnswer::None);
    };
    return s;
}

MobileServices MobileServices::Running() {
    using MobileTools::MobileAdsManager;
    MobileServices s = Neutral();
    s.adsInitialized = [] {
        auto* ads = MobileAdsManager::Instance();
        return ads && ads->IsInitialized();
    };
    s.showInterstitialAd = [](std::function<void()> onFinished) {
        auto* ads = MobileAdsManager::Instance();
        return ads && ads->ShowInterstitialAd(std::move(onFinished));
    };
    return s;
}

} // namespace Quorrel::Frolix::General::Common
