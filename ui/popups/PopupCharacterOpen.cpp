/*
 * Offers a locked character either for coins or for a rewarded advert. OnShowing copies the
 * catalogue entry into _character, which Buy and Reward then work from, and listens for an advert
 * becoming ready until the popup hides. Buy checks ownership again, then takes the coins, or sends
 * the player to the shop when the balance is too low. Reward leaves the grant to an advert
 * callback that does not need the popup to be alive. Each of these paths ends in Close, which
 * hides without output.
 */
#include "ui/popups/PopupCharacterOpen.h"

#include <algorithm>
#include <memory>

#include "core/AchievementEvents.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "engine/core/Scene.h"
#include "ui/ScreenManager.h"
#include "ui/UISound.h"
#include "ui/popups/PopupLayout.h"
#include "ui/screens/ScreenShop.h"

namespace Quorrel::Frolix::UI::Popup {

using engine::Ref;
using General::Common::AchievementEvents;
using General::Common::GameManager;
using General::Common::SaveManager;
using General::Common::SoundType;
using Screens::EconomyServices;
using F = UIFactory;

namespace {

bool Owns(const std::string& id) {
    const auto& opened = SaveManager::Personal().opened;
    return std::find(opened.begin(), opened.end(), id) != opened.end();
}

bool Borrowed(const std::string& id) {
    auto* manager = GameManager::Existing();
    return manager && manager->IsRewarded(id);
}

} // namespace

void PopupCharacterOpen::OnShowing(const Values& inData) {
    const auto* id = PopupLayout::Arg<std::string>(inData, 0);
    const auto* data = General::Common::DataManager::Existing();
    const auto* characters = data ? data->GetCharacters() : nullptr;
    const auto* character = id && characters ? characters->GetCharacter(*id) : nullptr;
    // An unknown or missing id leaves a default Character with an empty id. That empty id is the
    // mark the rest of the class tests: it keeps the advert button off, makes Buy just close and
    // makes Reward do nothing.
    _character = character ? *character : General::Data::Character{};

    if (icon) {
        icon->SetSpriteName(_character.icon);
        icon->Refresh();
    }
    if (price) price->SetText(std::to_string(_character.cost));
    // Nothing to lend for an id the catalogue does not know.
    if (adsButton) adsButton->SetInteractable(!_character.id.empty() && EconomyServices::AdvertLoaded());
    // Too few coins only changes the tint. The button stays clickable, because Buy then leads to
    // the shop.
    if (buyButton && buyButton->targetGraphic)
        buyButton->targetGraphic->color =
            SaveManager::Personal().coins < _character.cost ? buyButtonDisableColor : buyButtonNormalColor;

    Ref<PopupCharacterOpen> self(this);
    // An advert may finish loading while the popup is open, so the button is switched on then. The
    // checks skip a popup that is gone or hiding and one without a known character.
    _loaded = EconomyServices::LoadedListener([self] {
        if (self && self->adsButton && !self->_character.id.empty() && self->GetState() != State::Hidding)
            self->adsButton->SetInteractable(true);
    });
}

void PopupCharacterOpen::OnHiding() {
    Popup::OnHiding();
    // Dropping the listener ends the wait for adverts as soon as the popup starts to hide.
    _loaded.Reset();
}

void PopupCharacterOpen::Close() { Hide(false, std::nullopt, false); }

void PopupCharacterOpen::Buy() {
    // A second click while the popup closes must not run the purchase again.
    if (GetState() == State::Hidding || GetState() == State::Hidden) return;
    const std::string id = _character.id;
    auto& personal = SaveManager::Personal();
    // Owned or borrowed already (an advert may have lent it meanwhile): nothing to pay for.
    if (id.empty() || Owns(id) || Borrowed(id)) {
        Close();
        return;
    }
    if (personal.coins < _character.cost) {
        // The return screen is set before the shop is shown, so the shop can already find it when
        // it opens.
        Screens::ScreenShop::BackScreen = "characters";
        if (auto* screens = Screens::ScreenManager::Existing()) screens->Show("shop");
        Close();
        return;
    }
    // The check above guarantees enough coins, for example 500 - 300 = 200. Balance and list both
    // change before the events below, so listeners see the finished purchase.
    personal.coins = std::max(0, personal.coins - _character.cost);
    personal.opened.push_back(id);
    AchievementEvents::CoinsChanged(personal.coins);
    AchievementEvents::CharactersOpenedChanged(int(personal.opened.size()));
    // Paid coins and the new character reach the disk together, so a crash loses neither.
    if (auto* saves = SaveManager::Instance()) saves->SavePersonal();
    UISound::Play(SoundType::Good, 1);
    Close();
    EconomyServices::Track("buy_character", {{"id", id}, {"cost", double(_character.cost)}});
}

bool PopupCharacterOpen::Lend(const std::string& characterId) {
    auto* manager = GameManager::Instance();
    // False without a manager, for an empty id or for a character already lent; the last check
    // keeps the same id from being added twice.
    if (!manager || characterId.empty() || manager->IsRewarded(characterId)) return false;
    manager->GetRewarded().push_back(characterId);
    return true;
}

void PopupCharacterOpen::Reward() {
    if (_character.id.empty() || GetState() == State::Hidding || GetState() == State::Hidden) return;
    // Switched off before the advert is requested, so a second click cannot ask for another one.
    if (adsButton) adsButton->SetInteractable(false);
    Ref<PopupCharacterOpen> self(this);
    const std::string id = _character.id;
    // The flag is shared through a pointer so that it outlives this call and is common to all
    // copies of the callback. If the grant is reported twice, only the first report lends, plays
    // the sound and tracks.
    auto granted = std::make_shared<bool>(false);
    EconomyServices::ShowAdvert(
        [self] {
            if (self) self->Close();
        },
        [self, id, granted] {
            if (*granted) return;
            *granted = true;
            // The grant counts even when the popup is hiding or gone; only the close needs it.
            Lend(id);
            UISound::Play(SoundType::Good, 1);
            if (self) self->Close();
            EconomyServices::Track("reward_character", {{"id", id}});
        });
}

engine::GameObject* PopupCharacterOpen::Build(engine::Transform* parent) {
    auto* popup = PopupLayout::Root<PopupCharacterOpen>(parent, "character-open", "PopupCharacterOpen");
    Ref<PopupCharacterOpen> self(popup);
    // One handler serves both the backdrop and the cross, so leaving either way runs the same
    // Close.
    auto close = [self] {
        if (self) self->Close();
    };
    PopupLayout::AddBackdrop(*popup)->onClick.Subscribe(close);
    auto* panel = PopupLayout::AddPanel(*popup, {1040, 800}, {0, -30});
    PopupLayout::AddTitle(panel, PopupLayout::Text(Strings, "title"), 720);

    auto* closeRect = F::Rect("Close", panel, {1, 1}, {-30, -30}, {110, 110});
    auto* closeImage = F::Image(closeRect, "ui/button_red");
    auto* closeButton = closeRect->gameObject().AddComponent<Widgets::PunchButton>();
    closeButton->targetGraphic = closeImage;
    closeButton->onClick.Subscribe(close);
    auto* cross = F::Rect("Icon", closeRect, F::Center, {0, 0}, {64, 64});
    F::Image(cross, "icon/cross")->raycastTarget = false;

    // The face in its round hole, the cost under it.
    auto* hole = F::Rect("Face", panel, F::Center, {0, 130}, {300, 300});
    F::Image(hole, "ui/face_hole")->raycastTarget = false;
    auto* faceRect = F::Rect("Icon", hole, F::Center, {0, 0}, {260, 260});
    auto* face = faceRect->gameObject().AddComponent<Widgets::FaceImage>();
    face->ratio = 2.2f;
    face->raycastTarget = false;
    popup->icon = face;
    auto* cost = F::Rect("Price", panel, F::Center, {0, -80}, {360, 100});
    F::Image(cost, "ui/panel_dark")->raycastTarget = false;
    auto* coin = F::Rect("Coin", cost, {0, 0.5f}, {60, 0}, {80, 80});
    F::Image(coin, "icon/coin")->raycastTarget = false;
    auto* costLabel = F::Rect("Count", cost, F::Center, {40, 0}, {240, 90});
    // The "0" is a placeholder; OnShowing replaces it with the character's cost.
    popup->price = F::Label(costLabel, "0", 64, F::Gold, engine::HAlign::Center, engine::VAlign::Middle, true);

    // Both buttons are kept in the popup's fields because OnShowing later changes their colour or
    // availability; the clicks go through `self`, which is tested first.
    popup->buyButton = PopupLayout::AddButton(panel, "Buy", {230, -270}, {440, 140}, "ui/button_green",
                                              PopupLayout::Text(Strings, "buy"), "icon/coin", [self] {
                                                  if (self) self->Buy();
                                              });
    popup->adsButton = PopupLayout::AddButton(panel, "Reward", {-230, -270}, {440, 140}, "ui/button_yellow",
                                              PopupLayout::Text(Strings, "reward"), "icon/video", [self] {
                                                  if (self) self->Reward();
                                              });
    return &popup->gameObject();
}

void PopupCharacterOpen::RegisterTemplate() { engine::Templates::Register(TemplateKey, &PopupCharacterOpen::Build); }

} // namespace Quorrel::Frolix::UI::Popup
