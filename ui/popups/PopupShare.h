#pragma once
// The popup "share": offers to share the game's link; it stays up until the share answers.
// Output: [bool shared, string app].
#include <string>

#include "core/utils/LocalizedString.h"
#include "ui/popup/Popup.h"

namespace Quorrel::Frolix::UI::Popup {

class PopupShare : public Popup {
public:
    static constexpr const char* TemplateKey = "popups/share";

    // Designer-set. An empty link shares the store page of the tools settings.
    std::string iOSLink;
    General::Common::LocalizedString iOSMessage{"PopupShare", "message"};
    std::string androidLink;
    General::Common::LocalizedString androidMessage{"PopupShare", "message"};

    void Share();

    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();
};

} // namespace Quorrel::Frolix::UI::Popup
