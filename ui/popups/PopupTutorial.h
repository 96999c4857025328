#pragma once
// The popup "tutorial": the rules of a board or minigame. Input: [TutorialData]; anything else
// closes it at once as cancelled. Output: none.
#include <string>

#include "engine/ui/Text.h"
#include "ui/popup/Popup.h"

namespace Quorrel::Frolix::UI::Popup {

class PopupTutorial : public Popup {
public:
    static constexpr const char* TemplateKey = "popups/tutorial";

    struct TutorialData {
        engine::LocalText header;  // a table entry follows the language while shown
        engine::LocalText description;
        std::string spriteAsset;  // prefix of the inline images the rules name
    };

    // Designer-set.
    engine::Ref<engine::ui::Text> header;
    engine::Ref<engine::ui::Text> description;

    void OnShowing(const Values& inData) override;

    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();
};

} // namespace Quorrel::Frolix::UI::Popup
