/*
 * Announces won coins, offers to double them for an advert and flies them to the opener's counter.
 * OnShowing takes the opener's shared CoinsData and makes a Grant that the advert callback keeps,
 * so a reward arriving after the close can still be settled. Reward shows the advert, its callback
 * doubles the count and PlayDoubling counts the label up before calling Pick, the same method the
 * pick button uses. Grant::paid decides whether a reward is played in the popup or credited to the
 * wallet.
 */
#include "ui/popups/PopupRewardedCoins.h"

#include <string>

#include "engine/core/Scene.h"
#include "services/ads/MobileAdsManager.h"
#include "ui/UISound.h"
#include "ui/popups/CoinWallet.h"
#include "ui/popups/PopupLayout.h"

namespace Quorrel::Frolix::UI::Popup {

using engine::Ref;
using engine::Tween;
using MobileTools::MobileAdsManager;
using F = UIFactory;
using General::Common::LocalizedString;
using General::Common::SoundType;

namespace {

// A set advert.isLoaded hook replaces the ads manager entirely. With neither a hook nor a manager
// the answer is false, which leaves the double button off.
bool AdvertLoaded() {
    if (PopupRewardedCoins::advert.isLoaded) return PopupRewardedCoins::advert.isLoaded();
    auto* ads = MobileAdsManager::Instance();
    return ads && ads->RewardAdState() == MobileTools::AdNetworkHandler::AdState::Loaded;
}

// Uses the show hook or the manager in the same way; with neither, it returns false and granted is
// not called.
bool ShowAdvert(std::function<void()> granted) {
    if (PopupRewardedCoins::advert.show) return PopupRewardedCoins::advert.show(std::move(granted));
    auto* ads = MobileAdsManager::Instance();
    return ads && ads->ShowRewardAd(nullptr, std::move(granted));
}

} // namespace

// Gives eleven label values: ten equal steps and then the exact double. From 50 they are 55, 60 up
// to 100, then 100 again. From 25 the integer step is 2, so they run 27 to 45 and the last entry
// makes up the gap to 50. Below 10 the step is 0 and only the last entry changes the number.
std::vector<int> PopupRewardedCoins::DoublingSteps(int from) {
    std::vector<int> steps;
    const int step = from / 10;
    for (int round = 1; round <= 10; ++round) steps.push_back(from + step * round);
    steps.push_back(2 * from);
    return steps;
}

void PopupRewardedCoins::OnShowing(const Values& inData) {
    UISound::Play(SoundType::Positive, 1);
    const auto* data = PopupLayout::Arg<std::shared_ptr<CoinsData>>(inData, 0);
    // Both a missing argument and a null pointer inside it lead to an empty record, so the code
    // below can use _coinsData unchecked.
    _coinsData = data && *data ? *data : std::make_shared<CoinsData>();
    // A new Grant for each showing: an advert callback from an earlier one keeps its own record
    // and paid flag. The data pointer is shared, so a doubled count is also seen by Pick and the
    // opener.
    _grant = std::make_shared<Grant>();
    _grant->data = _coinsData;
    if (count) count->SetText(std::to_string(_coinsData->count));

    const LocalizedMessage* message = nullptr;
    for (const auto& m : localizedMessages)
        if (m.type == _coinsData->type) {
            message = &m;
            break;
        }
    // A type without a message of its own gets the first one in the list.
    if (!message && !localizedMessages.empty()) message = &localizedMessages.front();
    if (message) {
        if (headerText) headerText->SetText(message->header.Local());
        // Worked on as a copy, so that setting "coin" does not write into the stored message.
        LocalizedString description = message->description;
        description.variables.Set("coin", _coinsData->count);
        if (messageText) messageText->SetText(description.Local());
    }

    const bool offer = _coinsData->type == Type::RewardFromGame;
    if (adsButtonGo) adsButtonGo->SetActive(offer);
    // Alone, the pick button takes the middle.
    if (pickButton) pickButton->rectTransform().SetAnchoredPositionX(offer ? 250.f : 0.f);
    if (offer) {
        // Without a loaded advert the button starts disabled, and the subscription below enables
        // it once one arrives.
        if (adsButton) adsButton->SetInteractable(AdvertLoaded());
        if (auto* ads = MobileAdsManager::Instance()) {
            Ref<PopupRewardedCoins> self(this);
            _loadedSub = ads->OnRewardAdLoaded.Subscribe([self] {
                if (self) self->OnRewardAdLoaded();
            });
        }
    }
    BorrowPanel(_coinsData->coinsPanelRect.Get(), _coinsData->coinsPanelRectParent.Get(),
                _coinsData->coinsPanelRectIndex);
}

// Runs on both hiding and destruction. Zero means not subscribed, so the second call does nothing.
void PopupRewardedCoins::Unsubscribe() {
    if (!_loadedSub) return;
    if (auto* ads = MobileAdsManager::Instance()) ads->OnRewardAdLoaded.Unsubscribe(_loadedSub);
    _loadedSub = 0;
}

void PopupRewardedCoins::OnHiding() {
    CoinPopup::OnHiding();
    // Whatever the close, the opener has been paid the record's count by now.
    if (_grant) _grant->paid = true;
    Unsubscribe();
}

void PopupRewardedCoins::OnDestroy() {
    Unsubscribe();
    CoinPopup::OnDestroy();
}

void PopupRewardedCoins::OnRewardAdLoaded() {
    // An advert may load at any moment; during a flight, a doubling or a close it must not bring
    // the button back.
    if (IsFlying() || _doubling || GetState() == State::Hidding || GetState() == State::Hidden) return;
    if (adsButton) adsButton->SetInteractable(true);
}

// Extends the base switch to the double button, which stays off during a flight or a doubling even
// when on is true.
void PopupRewardedCoins::SetButtonsInteractable(bool on) {
    CoinPopup::SetButtonsInteractable(on);
    if (adsButton) adsButton->SetInteractable(on && !_doubling && !IsFlying());
}

void PopupRewardedCoins::Reward() {
    if (!_grant || _grant->paid || _doubling) return;
    if (adsButton) adsButton->SetInteractable(false);
    Ref<PopupRewardedCoins> self(this);
    auto grant = _grant;
    // Shared by copies of the callback, so a reward reported twice doubles the count once.
    auto granted = std::make_shared<bool>(false);
    ShowAdvert([self, grant, granted] {
        if (*granted) return;
        *granted = true;
        // The base is read before the record changes. With 50, the record becomes 100; if the
        // single 50 was already paid, the other 50 goes to the wallet, otherwise the popup plays
        // the count-up and pays from the record.
        const int base = grant->data->count;
        grant->data->count = 2 * base;
        // The popup already paid the single amount (closed, or gone): the doubling is credited here.
        if (grant->paid || !self) {
            CoinWallet::Credit(base);
            return;
        }
        self->PlayDoubling(base);
    });
}

void PopupRewardedCoins::PlayDoubling(int from) {
    // Set for the whole count-up, so that Reward and OnRewardAdLoaded turn back at once.
    _doubling = true;
    SetButtonsInteractable(false);
    _doubleSequence = Tween::NewSequence();
    const auto steps = DoublingSteps(from);
    Ref<engine::ui::Text> label = count;
    // Leaves out the last entry. The ten steps each play a coin sound and wait a tenth of
    // flight.delayTime, so together they take one delayTime; the exact target then follows
    // silently.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        const int value = steps[i];
        _doubleSequence.AppendCallback([label, value] {
            if (label) label->SetText(std::to_string(value));
            UISound::Play(SoundType::Coin, 1);
        });
        _doubleSequence.AppendInterval(flight.delayTime / 10);
    }
    const int target = steps.back();
    Ref<PopupRewardedCoins> self(this);
    _doubleSequence.AppendCallback([label, target] {
        if (label) label->SetText(std::to_string(target));
    });
    // Pick runs after the label has reached its target and reads the count the advert callback
    // already doubled.
    _doubleSequence.OnComplete([self] {
        if (self) self->Pick();
    });
    _doubleSequence.SetUnscaled().SetLink(&gameObject()).Play();
}

void PopupRewardedCoins::Pick() {
    if (!_coinsData) return;
    CloseWithFlight(coinRect.Get(), _coinsData->coinsRect.Get(), _coinsData->endCount, _coinsData->count,
                    _coinsData->countText);
}

engine::GameObject* PopupRewardedCoins::Build(engine::Transform* parent) {
    auto* popup = PopupLayout::Root<PopupRewardedCoins>(parent, "rewarded-coins", "PopupRewardedCoins");
    // The returned button gets no handler, so unlike in the other popups a tap outside the panel
    // does not close this one.
    PopupLayout::AddBackdrop(*popup);
    auto* panel = PopupLayout::AddPanel(*popup, {1100, 760}, {0, -40});
    popup->headerText = PopupLayout::AddTitle(panel, "", 760);
    popup->messageText = PopupLayout::AddText(panel, {0, 190}, {960, 140}, "", 46);

    // The pile of coins with the announced count on it.
    auto* pile = F::Rect("Coins", panel, F::Center, {0, 10}, {420, 180});
    F::Image(pile, "ui/panel_dark");
    auto* coin = F::Rect("Coin", pile, {0, 0.5f}, {100, 0}, {130, 130});
    F::Image(coin, "icon/coin")->raycastTarget = false;
    popup->coinRect = coin;
    auto* number = F::Rect("Count", pile, F::Center, {70, 0}, {240, 140});
    popup->count = F::Label(number, "0", 96, F::Gold, engine::HAlign::Center, engine::VAlign::Middle, true);

    Ref<PopupRewardedCoins> self(popup);
    auto* ads = PopupLayout::AddButton(panel, "Double", {-250, -250}, {440, 130}, "ui/button_yellow",
                                       PopupLayout::Text("PopupRewardedCoins", "double"), "icon/video", [self] {
                                           if (self) self->Reward();
                                       });
    popup->adsButton = ads;
    popup->adsButtonGo = &ads->gameObject();
    popup->pickButton = PopupLayout::AddButton(panel, "Pick", {250, -250}, {440, 130}, "ui/button_green",
                                               PopupLayout::Text("PopupRewardedCoins", "pick"), "icon/check", [self] {
                                                   if (self) self->Pick();
                                               });

    // The order matters: OnShowing falls back to the first entry.
    popup->localizedMessages = {
        {Type::RewardFromGame, {"PopupRewardedCoins", "game.header"}, {"PopupRewardedCoins", "game.description"}},
        {Type::RewardFromAds, {"PopupRewardedCoins", "ads.header"}, {"PopupRewardedCoins", "ads.description"}},
    };
    return &popup->gameObject();
}

void PopupRewardedCoins::RegisterTemplate() { engine::Templates::Register(TemplateKey, &PopupRewardedCoins::Build); }

} // namespace Quorrel::Frolix::UI::Popup
