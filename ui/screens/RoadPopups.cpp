/*
 * Opens the message and tutorial popups by moving the header and text into the popup's data record
 * and passing it to the existing PopupManager under the popup's id. With no manager present, both
 * calls return without showing anything.
 */
#include "ui/screens/RoadPopups.h"

#include "ui/popup/PopupManager.h"
#include "ui/popups/PopupMessage.h"
#include "ui/popups/PopupTutorial.h"

namespace Quorrel::Frolix::UI::Screens::Road {

void ShowMessage(engine::LocalText header, engine::LocalText description) {
    auto* popups = Popup::PopupManager::Existing();
    if (!popups) return;
    Popup::PopupMessage::MessageData data;
    data.type = Popup::PopupMessage::Type::Message;
    data.header = std::move(header);
    data.description = std::move(description);
    popups->Show("message", {data});
}

void ShowTutorial(engine::LocalText header, engine::LocalText description) {
    auto* popups = Popup::PopupManager::Existing();
    if (!popups) return;
    Popup::PopupTutorial::TutorialData data;
    data.header = std::move(header);
    data.description = std::move(description);
    popups->Show("tutorial", {data});
}

} // namespace Quorrel::Frolix::UI::Screens::Road
