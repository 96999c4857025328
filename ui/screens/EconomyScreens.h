#pragma once
// The templates of the coin and settings pages: the screens "settings" and "shop" and the popup
// "character-open"; and the one way these pages reach the rewarded advert and the analytics, which
// a test may plug with its own.
#include <any>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/Object.h"
#include "services/ads/MobileAdsManager.h"

namespace Quorrel::Frolix::UI::Screens {

void RegisterEconomyScreenTemplates();

struct EconomyServices {
    using Parameters = std::vector<std::pair<std::string, std::any>>;

    // The rewarded advert; the advertising manager's unless a test plugs its own. `show` answers
    // false when refused; `closed` and `granted` may come later, after the asker is gone.
    struct RewardAdvert {
        std::function<bool()> isLoaded;
        std::function<bool(std::function<void()> closed, std::function<void()> granted)> show;
        // Raised by a plugged advert when a new one is ready (the manager's own event otherwise).
        engine::Event<> loaded;
    };
    static inline RewardAdvert advert;
    // Analytics events; the tools' unless a test plugs its own.
    static inline std::function<void(const std::string& name, const Parameters& parameters)> track;

    static bool AdvertLoaded();
    static bool ShowAdvert(std::function<void()> closed, std::function<void()> granted);
    static void Track(const std::string& name, const Parameters& parameters);

    // Listens for a new rewarded advert while held; dropping it or Reset() stops listening.
    class LoadedListener {
    public:
        LoadedListener() = default;
        explicit LoadedListener(std::function<void()> onLoaded);
        ~LoadedListener() { Reset(); }
        LoadedListener(const LoadedListener&) = delete;
        LoadedListener& operator=(const LoadedListener&) = delete;
        LoadedListener(LoadedListener&& other) noexcept { *this = std::move(other); }
        LoadedListener& operator=(LoadedListener&& other) noexcept;
        void Reset();

    private:
        engine::Subscription _plugged = 0;
        engine::Ref<MobileTools::MobileAdsManager> _ads;  // the manager listened to
        engine::Subscription _manager = 0;
    };

    // Forgets plugged services (tests call it between cases).
    static void Reset();
};

} // namespace Quorrel::Frolix::UI::Screens
