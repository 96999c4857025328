#pragma once
// The popup "character-open": a character that is neither owned nor borrowed, bought for good
// with coins or borrowed for the rest of the run by a rewarded advert. Input: [string character
// id]. Output: none; every close is reported as not cancelled, and the opener checks again
// whether the character is available.
#include <string>

#include "core/data/Character.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/popup/Popup.h"
#include "ui/screens/EconomyScreens.h"
#include "ui/widgets/FaceImage.h"

namespace Quorrel::Frolix::UI::Popup {

class PopupCharacterOpen : public Popup {
public:
    static constexpr const char* TemplateKey = "popups/character-open";
    static constexpr const char* Strings = "PopupCharacterOpen";

    // Designer-set.
    engine::Ref<Widgets::FaceImage> icon;
    engine::Ref<engine::ui::Text> price;
    engine::Ref<engine::ui::Button> adsButton;
    engine::Ref<engine::ui::Button> buyButton;
    engine::Color buyButtonNormalColor = engine::Color::White();
    engine::Color buyButtonDisableColor{0.62f, 0.62f, 0.66f, 1};

    void OnShowing(const Values& inData) override;
    void OnHiding() override;
    // The buy button.
    void Buy();
    // The advert button.
    void Reward();

    const General::Data::Character& Character() const { return _character; }

    // Lends the character for this run; true when it was not lent yet. What the advert's grant
    // does, also when the popup that asked is gone.
    static bool Lend(const std::string& characterId);

    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();

private:
    void Close();

    General::Data::Character _character;
    Screens::EconomyServices::LoadedListener _loaded;
};

} // namespace Quorrel::Frolix::UI::Popup
