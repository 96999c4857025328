/*
 * Registers the economy screens' templates and gives them one way to reach adverts and analytics.
 * A plugged-in function takes the place of the real manager when set; otherwise the call goes to
 * the manager's instance, if there is one.
 */
#include "ui/screens/EconomyScreens.h"

#include "services/ToolsManager.h"
#include "ui/popups/PopupCharacterOpen.h"
#include "ui/screens/ScreenSettings.h"
#include "ui/screens/ScreenShop.h"

namespace Quorrel::Frolix::UI::Screens {

using MobileTools::MobileAdsManager;

void RegisterEconomyScreenTemplates() {
    ScreenSettings::RegisterTemplate();
    ScreenShop::RegisterTemplate();
    Popup::PopupCharacterOpen::RegisterTemplate();
}

bool EconomyServices::AdvertLoaded() {
    // A plugged-in check decides alone: even when it returns false, the ads manager isn't asked.
    if (advert.isLoaded) return advert.isLoaded();
    auto* ads = MobileAdsManager::Instance();
    return ads && ads->RewardAdState() == MobileTools::AdNetworkHandler::AdState::Loaded;
}

bool EconomyServices::ShowAdvert(std::function<void()> closed, std::function<void()> granted) {
    if (advert.show) return advert.show(std::move(closed), std::move(granted));
    auto* ads = MobileAdsManager::Instance();
    // Without a manager the result is false and neither callback is run.
    return ads && ads->ShowRewardAd(std::move(closed), std::move(granted));
}

void EconomyServices::Track(const std::string& name, const Parameters& parameters) {
    if (track) {
        track(name, parameters);
        return;
    }
    if (auto* tools = MobileTools::ToolsManager::Instance()) tools->AnalyticsEvent(name, parameters);
}

void EconomyServices::Reset() {
    advert.isLoaded = nullptr;
    advert.show = nullptr;
    advert.loaded.Clear();
    track = nullptr;
}

EconomyServices::LoadedListener::LoadedListener(std::function<void()> onLoaded) {
    // Both sources are subscribed, so the callback is copied for the first and moved only into the
    // second.
    _plugged = advert.loaded.Subscribe(onLoaded);
    if (auto* ads = MobileAdsManager::Instance()) {
        _ads = ads;
        _manager = ads->OnRewardAdLoaded.Subscribe(std::move(onLoaded));
    }
}

EconomyServices::LoadedListener& EconomyServices::LoadedListener::operator=(LoadedListener&& other) noexcept {
    if (this == &other) return *this;
    // Drops this listener's own subscriptions before taking over the other's. The exchange leaves
    // 0 there, which means nothing subscribed, so the moved-from listener can't cancel what was
    // handed over.
    Reset();
    _plugged = std::exchange(other._plugged, 0);
    _manager = std::exchange(other._manager, 0);
    _ads = other._ads;
    other._ads.Reset();
    return *this;
}

void EconomyServices::LoadedListener::Reset() {
    if (_plugged) advert.loaded.Unsubscribe(_plugged);
    _plugged = 0;
    // Only the manager that took the subscription may be told to drop it.
    if (_manager && _ads) _ads->OnRewardAdLoaded.Unsubscribe(_manager);
    _manager = 0;
    _ads.Reset();
}

} // namespace Quorrel::Frolix::UI::Screens
