/*
 * Builds two interchangeable sets of service hooks. The neutral set logs a warning in most hooks
 * and still answers callbacks, and the running set forwards to the mobile managers. Running begins
 * as a neutral set and replaces its hooks one by one. The replacements look their manager up at
 * the time of the call, so a set may be built before the managers exist and keeps working when one
 * goes away.
 */
#include "core/MobileServices.h"

#include "engine/render/UrlOpener.h"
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
    // The callback runs before the hook returns, with `available` false, so a caller waiting for
    // an answer is not left hanging.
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
    // A hook added later but not replaced below stays callable this way; calling an empty
    // std::function would throw.
    MobileServices s = Neutral();
    s.adsInitialized = [] {
        auto* ads = MobileAdsManager::Instance();
        return ads && ads->IsInitialized();
    };
    // Without a manager the result is false and `onFinished` is dropped unrun, so the caller must
    // continue by itself on false.
    s.showInterstitialAd = [](std::function<void()> onFinished) {
        auto* ads = MobileAdsManager::Instance();
        return ads && ads->ShowInterstitialAd(std::move(onFinished));
    };
    using MobileTools::ToolsManager;
    s.checkAppUpdate = [](std::function<void(AppUpdate)> answer) {
        auto* tools = ToolsManager::Instance();
        if (!tools) {
            NotStarted("CheckAppUpdate");
            if (answer) answer(AppUpdate{});
            return;
        }
        // Both lambdas hold their own copy of `answer`, since the reply may come after this hook
        // has returned.
        tools->CheckAppUpdate([answer](const std::string& url) { if (answer) answer(AppUpdate{true, url}); },
                              [answer] { if (answer) answer(AppUpdate{}); });
    };
    s.openUrl = [](const std::string& url) { engine::OpenURL(url); };
    s.sendNotification = [](const std::string& title, const std::string& body, const std::string& smallIcon,
                            const std::string& largeIcon, engine::DateTime fireTime) {
        // The manager takes the time before the icons, unlike the hook. The four texts share one
        // type, so a swap among them would still compile.
        if (auto* tools = ToolsManager::Instance()) tools->SendNotification(title, body, fireTime, smallIcon, largeIcon);
        else NotStarted("SendNotification");
    };
    s.cancelNotifications = [](bool all) {
        if (auto* tools = ToolsManager::Instance()) tools->CancelNotifications(all);
        else NotStarted("CancelNotifications");
    };
    s.requestReview = [](bool force, bool useStore, std::function<void(ReviewAnswer)> answer) {
        auto* tools = ToolsManager::Instance();
        if (!tools) {
            NotStarted("RequestReview");
            if (answer) answer(ReviewAnswer::None);
            return;
        }
        tools->RequestReview(force, useStore, [answer](ToolsManager::ReviewResult result) {
            // Converted by number, so both enums must keep the same values: a result of 2 becomes
            // Store.
            if (answer) answer(ReviewAnswer(int(result)));
        });
    };
    return s;
}

} // namespace Quorrel::Frolix::General::Common
