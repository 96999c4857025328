#pragma once
// The screen "settings": the music, sound, vibration and reminder switches, the bot difficulty,
// the privacy consent and the language. Changes take effect at once; the record reaches the disk
// when the player leaves by the back button.
#include <optional>
#include <string>
#include <vector>

#include "core/utils/LocalizedString.h"
#include "engine/base/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "ui/Screen.h"
#include "ui/widgets/ExtensionsToggle.h"
#include "ui/widgets/PunchSlider.h"

namespace Quorrel::Frolix::UI::Screens {

class ScreenSettings : public Screen {
public:
    static constexpr const char* TemplateKey = "screens/settings";
    static constexpr const char* Strings = "ScreenSettings";
    static constexpr const char* LogTag = "ScreenSettings";
    // Never chosen by the language button.
    static constexpr const char* SkippedLocale = "zh-Hans";

    // Designer-set.
    engine::Ref<Widgets::PunchSlider> musicSlider;
    engine::Ref<Widgets::PunchSlider> soundSlider;
    engine::Ref<Widgets::PunchSlider> vibrationSlider;
    engine::Ref<Widgets::PunchSlider> notificationSlider;
    engine::Ref<Widgets::ExtensionsToggle> toggleEasy;
    engine::Ref<Widgets::ExtensionsToggle> toggleMedium;
    engine::Ref<Widgets::ExtensionsToggle> toggleHard;
    General::Common::LocalizedString privacyHeader{"PopupPrivacy", "privacy_header"};
    General::Common::LocalizedString privacyDescription{"PopupPrivacy", "privacy_message"};
    General::Common::LocalizedString privacyConfirm{"PopupPrivacy", "privacy_confirm"};
    engine::Ref<engine::ui::Text> languageText;  // the language button's caption

    void Show(bool immediate) override;
    void Hide(bool immediate) override;
    void OnDestroy() override;

    // Controls.
    void SetMusic(float value);
    void SetSound(float value);
    void SetVibration(float value);
    void SetNotification(float value);
    void SetDifficult(Widgets::ExtensionsToggle* toggle);
    void SettingsButton(const std::string& id);
    void Back();

    bool IsLocaleChanging() const { return _localeChanging; }

    // The locale after `selected` in `locales`, skipping SkippedLocale, within one round; none
    // when no other locale may be chosen. A selected locale that is not listed starts the round
    // at the first one.
    static std::optional<std::string> NextLocale(const std::vector<std::string>& locales, const std::string& selected);

    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();

private:
    struct Caption {
        engine::Ref<engine::ui::Text> text;
        std::string key;
    };

    void Refresh();
    void Relabel();
    engine::Routine ChangeLocale();
    void Unsubscribe();

    bool _localeChanging = false;
    engine::Subscription _localeSub = 0;
    std::vector<Caption> _captions;  // labels written again when the language changes
};

} // namespace Quorrel::Frolix::UI::Screens
