/*
 * Runs the free-coins row as a small state machine that RefreshCellView rebuilds from two sources,
 * the stored end of the cool-down and the local clock. While time remains, Update calls it again
 * about once a second; when none remains, the button depends on whether an advert is loaded.
 * OnWatch shows the advert, and its reward callback stores the next end, redraws the row and pays
 * the coins.
 */
#include "ui/screens/ShopFreeCoinsItem.h"

#include <memory>

#include "engine/base/Clock.h"
#include "engine/base/Preferences.h"
#include "engine/core/Time.h"
#include "engine/math/TimeText.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Image.h"
#include "ui/popups/CoinWallet.h"

namespace Quorrel::Frolix::UI::Screens {

using engine::DateTime;
using engine::Ref;

DateTime ShopFreeCoinsItem::NextWatchTime(const std::string& stored, DateTime now, int delayMinutes) {
    if (stored.empty()) return DateTime::MinValue();
    const auto parsed = DateTime::Parse(stored);
    if (!parsed) return DateTime::MinValue();
    // A negative delay counts as zero, which makes the cap `now` itself.
    const DateTime latest = now.AddMinutes(std::max(0, delayMinutes));
    return *parsed > latest ? latest : *parsed;
}

std::string ShopFreeCoinsItem::CooldownCaption(double remainingSeconds) { return engine::FormatClock(remainingSeconds); }

void ShopFreeCoinsItem::OnEnable() {
    RecycledRow::OnEnable();
    Ref<ShopFreeCoinsItem> self(this);
    // An advert can finish loading while the row is on screen, and this refresh then makes the
    // button pressable. The callback may come after the row is gone, so it tests `self` first.
    _loaded = EconomyServices::LoadedListener([self] {
        if (self) self->RefreshCellView();
    });
}

void ShopFreeCoinsItem::OnDisable() {
    _loaded.Reset();
    RecycledRow::OnDisable();
}

void ShopFreeCoinsItem::SetItem(std::shared_ptr<ScreenShop::FreeCoinsItem> item, AdsRewarded onAdsRewarded) {
    _item = std::move(item);
    _onAdsRewarded = std::move(onAdsRewarded);
    active = true;
    RefreshCellView();
}

void ShopFreeCoinsItem::RefreshCellView() {
    RecycledRow::RefreshCellView();
    // The loaded listener can call this before SetItem has given the row its item.
    if (!_item) return;
    const DateTime now = engine::Clock::NowLocal();
    _nextWatchTime = NextWatchTime(engine::Preferences::GetString(LastWatchKey, ""), now, _item->delay);
    if (countText) countText->SetText("+" + std::to_string(_item->count));
    const double remaining = DateTime::SecondsBetween(now, _nextWatchTime);
    const bool ready = remaining <= 0;
    if (ready) {
        // Ready with no advert loaded keeps the watch caption, but the button stays unpressable.
        if (watchButton) watchButton->SetInteractable(EconomyServices::AdvertLoaded());
        if (watchButtonText) watchButtonText->SetText(watchLocalizedString.Local());
    } else {
        if (watchButton) watchButton->SetInteractable(false);
        if (watchButtonText) watchButtonText->SetText(CooldownCaption(remaining));
    }
    _timerActive = !ready;
    // Comes after SetInteractable, because the sprite is chosen from the button's interactable
    // state.
    ShowButtonState(ready);
}

void ShopFreeCoinsItem::ShowButtonState(bool ready) {
    if (!watchButton) return;
    // A button that cannot be pressed looks grey; the count-down takes the icon's room.
    if (auto* image = watchButton->gameObject().GetComponent<engine::ui::Image>())
        image->SetSpriteName(watchButton->interactable() ? watchSprite : waitSprite);
    if (auto* mark = watchButton->transform().Find("Icon")) mark->gameObject().SetActive(ready);
    if (watchButtonText) {
        auto& rt = watchButtonText->rectTransform();
        rt.SetOffsetMin({ready ? watchIconRoom : 24.f, rt.offsetMin().y});
        // White with its shadow reads on the yellow; the count-down on the grey wants dark ink.
        watchButtonText->color = ready ? engine::Color::White() : waitTextColor;
        if (auto* shadow = watchButtonText->gameObject().GetComponent<engine::ui::Shadow>()) shadow->SetEnabled(ready);
    }
}

void ShopFreeCoinsItem::Update() {
    if (!_timerActive) return;
    // Unscaled time keeps the count-down going when the game's time scale is zero. Dropping the
    // fraction above one second does no harm, since each refresh computes the remaining time from
    // the clock.
    _timer += engine::Time::unscaledDeltaTime();
    if (_timer < 1) return;
    _timer = 0;
    RefreshCellView();
}

void ShopFreeCoinsItem::OnWatch() {
    if (!_item || !EconomyServices::AdvertLoaded()) return;
    // Blocks a second tap while the advert is being shown.
    if (watchButton) watchButton->SetInteractable(false);
    ShowButtonState(true);
    Ref<ShopFreeCoinsItem> self(this);
    // What the grant pays is fixed now: the row may be recycled or gone when it comes.
    const int count = _item->count;
    const int delay = _item->delay;
    auto onRewarded = _onAdsRewarded;
    // Shared by every copy of the reward callback, so a repeated call pays nothing more.
    auto granted = std::make_shared<bool>(false);
    EconomyServices::ShowAdvert(
        [self] {
            if (self) self->RefreshCellView();
        },
        [self, count, delay, onRewarded, granted] {
            if (*granted) return;
            *granted = true;
            // The cool-down is stored and saved before the coins are paid. It counts from the
            // moment of the reward, not from the tap.
            engine::Preferences::SetString(LastWatchKey, engine::Clock::NowLocal().AddMinutes(delay).ToString());
            engine::Preferences::Save();
            if (self) self->RefreshCellView();
            if (onRewarded) onRewarded(count);
            else Popup::CoinWallet::Credit(count);
        });
}

} // namespace Quorrel::Frolix::UI::Screens
