#include "ui/screens/RoadPopups.h"

#include "ui/popup/PopupManager.h"
#include "ui/popups/PopupMessage.h"
#include "ui/popups/PopupTutorial.h"

namespace Quorrel::Frolix::UI::Screens::Road {

void ShowMessage(const std::string& header, const std::string& description) {
    auto* popups = Popup::PopupManager::Existing();
    if (!popups) return;
    Popup::PopupMessage::MessageData data;
    data.type = Popup::PopupMessage::Type::Message;
    data.header = header;
    data.description = description;
    popups->Show("message", {data});
}

void ShowTutorial(const std::string& header, const std::string& description) {
    auto* popups = Popup::PopupManager::Existing();
    if (!popups) return;
    Popup::PopupTutorial::TutorialData data;
    data.header = header;
    data.description = description;
    popups->Show("tutorial", {data});
}

} // namespace Quorrel::Frolix::UI::Screens::Road
