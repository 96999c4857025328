#pragma once
// The popup "message-app-update": the offer of a newer version. Output: [false] to skip,
// [true] to update (the launch then opens the store).
#include "ui/popup/Popup.h"

namespace Quorrel::Frolix::UI::Popup {

class PopupAppUpdateMessage : public Popup {
public:
    static constexpr const char* TemplateKey = "popups/message-app-update";

    void OnSkip();
    void OnUpdate();

    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();
};

} // namespace Quorrel::Frolix::UI::Popup
