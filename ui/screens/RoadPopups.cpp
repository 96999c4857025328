#include "ui/screens/RoadPopups.h"

#include "ui/popup/PopupManager.h"
#if __has_include("ui/popups/PopupMessage.h")
#include "ui/popups/PopupMessage.h"
#define FROLIX_HAS_MESSAGE_POPUP 1
#endif
#if __has_include("ui/popups/PopupTutorial.h")
#include "ui/popups/PopupTutorial.h"
#define FROLIX_HAS_TUTORIAL_POPUP 1
#endif

namespace Quorrel::Frolix::UI::Screens::Road {

void ShowMessage(const std::string& header, const std::string& description) {
    auto* popups = Popup::PopupManager::Existing();
    if (!popups) return;
#ifdef FROLIX_HAS_MESSAGE_POPUP
    Popup::PopupMessage::MessageData data;
    data.type = Popup::PopupMessage::Type::Message;
    data.header = header;
    data.description = description;
    popups->Show("message", {data});
#else
    popups->Show("message", {header, description});
#endif
}

void ShowTutorial(const std::string& header, const std::string& description) {
    auto* popups = Popup::PopupManager::Existing();
    if (!popups) return;
#ifdef FROLIX_HAS_TUTORIAL_POPUP
    Popup::PopupTutorial::TutorialData data;
    data.header = header;
    data.description = description;
    popups->Show("tutorial", {data});
#else
    popups->Show("tutorial", {header, description});
#endif
}

} // namespace Quorrel::Frolix::UI::Screens::Road
