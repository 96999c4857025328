/*
 * Runs the daily reward as a chain of days, each with its own card and coin amount. OnShowing
 * reads the opener's balance, counter label, coins panel and icon from the input, works out
 * today's place in the chain and paints the cards to match. Pick stores the date and the next day,
 * then closes through CloseWithFlight, so the coins leave today's card for the opener's icon. The
 * coins are not added to the balance here; the opener does that.
 */
#include "ui/popups/PopupDaily.h"

#include <string>

#include "core/SaveManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Localization.h"
#include "engine/core/Scene.h"
#include "ui/UISound.h"
#include "ui/popups/PopupLayout.h"

namespace Quorrel::Frolix::UI::Popup {

using engine::Ref;
using engine::Tween;
using engine::Vec2;
using engine::ui::RectTransform;
using F = UIFactory;
using General::Common::SaveManager;
using General::Common::SoundType;

int PopupDaily::DayOf(engine::DateTime lastPicked, int storedDay, engine::DateTime today) {
    // Only a pick made exactly one calendar day ago continues the chain. The dates are compared
    // without their time, so 23:00 to 01:00 the next day counts as one day. Any other gap, be it
    // the same day, a missed day or a clock set back, starts again at 0.
    if (engine::DateTime::DaysBetween(lastPicked.Date(), today.Date()) != 1) return 0;
    // Adding Days before the second remainder brings negative stored values into range: with five
    // days, -1 becomes (-1 + 5) % 5 = 4, and 7 becomes 2.
    return ((storedDay % Days) + Days) % Days;
}

void PopupDaily::OnShowing(const Values& inData) {
    const int* balance = PopupLayout::Arg<int>(inData, 0);
    const auto* label = PopupLayout::Arg<Ref<engine::ui::Text>>(inData, 1);
    const auto* panel = PopupLayout::Arg<Ref<RectTransform>>(inData, 2);
    const auto* icon = PopupLayout::Arg<Ref<RectTransform>>(inData, 3);
    // Each input may be missing: the balance falls back to 0 and the references to empty ones.
    // Without the icon the popup still closes, just with no flight.
    _endCount = balance ? *balance : 0;
    _countText = label ? *label : Ref<engine::ui::Text>();
    _coinsRect = icon ? *icon : Ref<RectTransform>();
    // The parent and sibling index are read before the panel moves, since they are what puts it
    // back in its place.
    if (panel && *panel) BorrowPanel(panel->Get(), (*panel)->parent(), (*panel)->GetSiblingIndex());

    UISound::Play(SoundType::Positive, 1);
    auto& personal = SaveManager::Personal();
    _day = DayOf(personal.LastDailyRewardPicked(), personal.dailyRewardDay, engine::Clock::Today());
    // A day without a card pays 0 coins instead of reading past the end of the list.
    _count = _day < int(dayPanels.size()) ? dayPanels[std::size_t(_day)].coinsCount : 0;
    for (int i = 0; i < int(dayPanels.size()); ++i) {
        auto& day = dayPanels[std::size_t(i)];
        // With _day = 2, cards 0 and 1 take the old colour and a check, card 2 the current colour
        // and the shadow, and cards 3 and 4 the locked colour with the effect at full strength.
        if (day.panel) day.panel->color = i < _day ? oldColor : i == _day ? nowColor : lockedColor;
        if (day.coinsEffect) day.coinsEffect->SetEffectFactor(i > _day ? 1.f : 0.f);
        if (day.panelShadow) day.panelShadow->SetEnabled(i == _day);
        if (day.check) day.check->SetActive(i < _day);
    }
}

void PopupDaily::Pick() {
    // A click during the close must not move the chain on a second time.
    if (GetState() == State::Hidden || GetState() == State::Hidding) return;
    // The chain moves on first: the opener saves the profile when it credits the coins.
    auto& personal = SaveManager::Personal();
    personal.LastDailyRewardPicked(engine::Clock::Today());
    // The value stored is the day to offer next, which DayOf reads at the next showing; after the
    // fifth day, (4 + 1) % 5 returns to 0.
    personal.dailyRewardDay = (_day + 1) % Days;

    RectTransform* from = _day < int(dayPanels.size()) ? dayPanels[std::size_t(_day)].coinSpawnRT.Get() : nullptr;
    if (!CloseWithFlight(from, _coinsRect.Get(), _endCount, _count, _countText)) return;
    if (_day >= int(dayPanels.size())) return;
    auto& today = dayPanels[std::size_t(_day)];
    if (auto* image = today.panel.Get()) {
        // The callback holds its own reference to the check mark, so it needs neither the card
        // list nor the popup when the colour change ends.
        Ref<engine::GameObject> check = today.check;
        Tween::Color(image, oldColor, 0.15f)
            .SetEase(engine::Ease::Linear)
            .SetUnscaled()
            .SetLink(&gameObject())
            .OnComplete([check] {
                if (check) check->SetActive(true);
            });
    }
}

engine::GameObject* PopupDaily::Build(engine::Transform* parent) {
    auto* popup = PopupLayout::Root<PopupDaily>(parent, "daily-reward", "PopupDaily");
    PopupLayout::AddBackdrop(*popup);
    auto* panel = PopupLayout::AddPanel(*popup, {1560, 760}, {0, -40});
    PopupLayout::AddTitle(panel, PopupLayout::Text("PopupDaily", "title"), 760);
    auto* hint = F::Rect("Hint", panel, F::Top, {0, -120}, {1400, 70});
    F::Label(hint, PopupLayout::Text("PopupDaily", "hint"), 42, F::InkSoft);

    // Five cards in a row; the fifth, the best, is a little taller.
    const int coins[Days] = {25, 50, 75, 100, 200};
    for (int i = 0; i < Days; ++i) {
        const bool last = i == Days - 1;
        const Vec2 size = last ? Vec2{260, 360} : Vec2{250, 330};
        // The centres are 280 apart, at -560, -280, 0, 280 and 560, so the row is symmetric about
        // the panel's middle.
        auto* card = F::Rect("Day" + std::to_string(i + 1), panel, F::Center, {-560.f + 280.f * float(i), 30}, size);
        DayPanel day;
        day.coinsCount = coins[i];
        day.panel = F::Image(card, "ui/button_white");
        day.panel->raycastTarget = false;
        day.panelShadow = card->gameObject().AddComponent<engine::ui::Shadow>();
        day.panelShadow->effectColor = engine::Color{1.f, 0.55f, 0.1f, 0.8f};
        day.panelShadow->effectDistance = {0, -10};
        auto* name = F::Rect("Name", card, F::Top, {0, -44}, {size.x - 20, 60});
        F::Label(name, engine::LocalText("PopupDaily", "day", {i + 1}), 40, F::Ink, engine::HAlign::Center,
                 engine::VAlign::Middle, true);
        auto* coin = F::Rect("Coins", card, F::Center, {0, 0}, {last ? 150.f : 120.f, last ? 150.f : 120.f});
        F::Image(coin, last ? "icon/gift" : "icon/coin")->raycastTarget = false;
        day.coinsEffect = coin->gameObject().AddComponent<engine::ui::UIEffect>();
        // The coin picture doubles as the starting point of the flight when this day is picked.
        day.coinSpawnRT = coin;
        auto* count = F::Rect("Count", card, F::Bottom, {0, 44}, {size.x - 20, 64});
        F::Label(count, std::to_string(coins[i]), 52, F::Ink, engine::HAlign::Center, engine::VAlign::Middle, true);
        auto* check = F::Rect("Check", card, {1, 1}, {-20, -20}, {84, 84});
        F::Image(check, "ui/button_round", engine::Color::FromRGBA8(0x33, 0xB3, 0x5A))->raycastTarget = false;
        F::Image(F::Stretch("Mark", check, 14), "icon/check")->raycastTarget = false;
        day.check = &check->gameObject();
        // The card is copied into the list, so its fields must be filled in before this line.
        popup->dayPanels.push_back(day);
    }

    Ref<PopupDaily> self(popup);
    popup->pickButton = PopupLayout::AddButton(panel, "Pick", {0, -290}, {520, 130}, "ui/button_green",
                                               PopupLayout::Text("PopupDaily", "pick"), "icon/coin", [self] {
                                                   if (self) self->Pick();
                                               });
    return &popup->gameObject();
}

void PopupDaily::RegisterTemplate() { engine::Templates::Register(TemplateKey, &PopupDaily::Build); }

} // namespace Quorrel::Frolix::UI::Popup
