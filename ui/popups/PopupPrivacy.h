#pragma once
// The popup "privacy": the consent to personalised adverts, asked at first start (the launch
// waits for it) and from the settings. Confirm reports the age through the record's action and
// closes. Input: [PrivacyData], or [header, description, confirm] texts whose confirmation is
// the close itself. Output: none.
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/popup/Popup.h"
#include "ui/widgets/PunchSlider.h"

namespace Quorrel::Frolix::UI::Popup {

class PopupPrivacy : public Popup {
public:
    static constexpr const char* TemplateKey = "popups/privacy";
    static constexpr int DefaultAge = 21;

    enum class Type : int { OnStart = 0, OnSettings = 1 };
    using PrivacyCallback = std::function<void(int age)>;
    struct PrivacyData {
        Type type = Type::OnStart;
        engine::LocalText header;  // a table entry follows the language while shown
        engine::LocalText description;
        engine::LocalText confirm;
        PrivacyCallback action;
    };

    // Designer-set.
    engine::Ref<engine::ui::Text> header;
    engine::Ref<engine::ui::Text> description;
    engine::Ref<engine::ui::Text> confirm;
    engine::Ref<engine::GameObject> ageGroup;  // the age question: present, never shown
    engine::Ref<engine::ui::Text> ageText;
    engine::Ref<Widgets::PunchSlider> ageSlider;
    engine::Ref<engine::ui::Button> confirmButton;
    engine::Ref<engine::ui::Button> blackButton;

    void OnShowing(const Values& inData) override;
    void OnConfirm();
    void OnSliderChange(float age);

    engine::ui::Button* ConfirmButton() const { return confirmButton.Get(); }
    int Age() const { return _age; }

    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();

private:
    PrivacyCallback _action;
    int _age = DefaultAge;
};

} // namespace Quorrel::Frolix::UI::Popup
