#pragma once
// What the game manager asks of the mobile services: adverts, the store's update and review
// flows and local notifications. Each hook defaults to a service that is not started (a neutral
// answer, logged through the tools' gated log); the app and tests plug the running services in.
#include <functional>
#include <string>

#include "engine/base/DateTime.h"

namespace Quorrel::Frolix::General::Common {

struct MobileServices {
    enum class ReviewAnswer : int { None = 0, InnApp = 1, Store = 2 };
    struct AppUpdate {
        bool available = false;
        std::string storeUrl;
    };

    std::function<bool()> adsInitialized;
    // Requests an interstitial; true when the advertising manager accepted. `onFinished` runs when it closes.
    std::function<bool(std::function<void()> onFinished)> showInterstitialAd;
    // Answers through the callback, at once or later.
    std::function<void(std::function<void(AppUpdate)>)> checkAppUpdate;
    std::function<void(const std::string& url)> openUrl;
    std::function<void(const std::string& title, const std::string& body, const std::string& smallIcon,
                       const std::string& largeIcon, engine::DateTime fireTime)>
        sendNotification;
    std::function<void(bool all)> cancelNotifications;
    std::function<void(bool force, bool useStore, std::function<void(ReviewAnswer)>)> requestReview;

    // The neutral set: adverts never ready, no update, no review, notifications dropped.
    static MobileServices Neutral();
    // The running services: adverts through the advertising manager, the rest through the tools.
    static MobileServices Running();
};

} // namespace Quorrel::Frolix::General::Common
