#pragma once
// The shop's free-coins row: a rewarded advert for coins, then a cool-down whose end is kept in
// the stored preference "LastWatchRewardedAds" as local time "yyyy-MM-dd HH:mm:ss", so leaving
// the shop or restarting the app does not reset it. And the shop's empty spacer row.
#include <functional>
#include <optional>
#include <string>

#include "core/utils/LocalizedString.h"
#include "engine/base/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/Text.h"
#include "ui/screens/EconomyScreens.h"
#include "ui/screens/ScreenShop.h"

namespace Quorrel::Frolix::UI::Screens {

class ShopFreeCoinsItem : public engine::ui::RecycledRow {
public:
    static constexpr const char* CellIdentifier = "free-coins";
    static constexpr const char* LastWatchKey = "LastWatchRewardedAds";
    static constexpr const char* StoredFormat = "yyyy-MM-dd HH:mm:ss";

    // Designer-set.
    engine::Ref<engine::ui::Text> countText;
    engine::Ref<engine::ui::Button> watchButton;
    engine::Ref<engine::ui::Text> watchButtonText;
    General::Common::LocalizedString watchLocalizedString{ScreenShop::Strings, "watch"};
    std::string watchSprite = "ui/button_yellow";
    std::string waitSprite = "ui/button_grey";  // the button while it cannot be pressed
    engine::Color waitTextColor{0.169f, 0.176f, 0.259f, 1};  // the count-down's ink on the grey button
    float watchIconRoom = 110;  // the caption's left inset beside the button's icon

    using AdsRewarded = std::function<void(int coins)>;
    void SetItem(std::shared_ptr<ScreenShop::FreeCoinsItem> item, AdsRewarded onAdsRewarded);
    void RefreshCellView() override;
    // The watch button.
    void OnWatch();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // When the next advert may be watched: the stored time, at most `delayMinutes` after `now`
    // (a clock set back, or a hand-edited file, never blocks longer than one cool-down); an
    // absent, empty or unreadable text means at once.
    static engine::DateTime NextWatchTime(const std::string& stored, engine::DateTime now, int delayMinutes);
    // The caption of a cool-down with `remaining` seconds left: "hh:mm:ss", hours modulo 24.
    static std::string CooldownCaption(double remainingSeconds);

    bool IsTimerActive() const { return _timerActive; }
    engine::DateTime NextWatch() const { return _nextWatchTime; }

private:
    void ShowButtonState(bool ready);

    std::shared_ptr<ScreenShop::FreeCoinsItem> _item;
    bool _timerActive = false;
    engine::DateTime _nextWatchTime = engine::DateTime::MinValue();
    float _timer = 0;
    AdsRewarded _onAdsRewarded;
    EconomyServices::LoadedListener _loaded;
};

class ShopSpaceItem : public engine::ui::RecycledRow {
public:
    static constexpr const char* CellIdentifier = "space";
};

} // namespace Quorrel::Frolix::UI::Screens
