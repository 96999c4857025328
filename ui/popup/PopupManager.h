#pragma once
// The single entry point of the popups: a caller names a popup by id, hands it loosely typed
// values and an optional close callback, and gets the popup's values back when it closes.
// There is no queue: a popup asked for while another is up opens in front of it.
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Transform.h"
#include "ui/popup/Popup.h"

namespace Quorrel::Frolix::UI::Popup {

class PopupManager : public Framework::Singleton<PopupManager> {
public:
    struct PopupDataReference {
        std::string id;
        std::string reference;  // key of the popup's object template
    };

    // Designer-set.
    engine::Ref<engine::Transform> body;  // parent of the popups
    std::vector<PopupDataReference> popupsDataReference;

    // The popup is made asynchronously; an unknown id is logged and nothing else happens.
    void Show(const std::string& id);
    void Show(const std::string& id, const Values& inData);
    void Show(const std::string& id, const Values& inData, Popup::PopupClosed popupClosed);

    // Told by a popup whose hide has started.
    void OnPopupHiding(Popup* popup);
    // The back action: false with no popup up; otherwise closes the latest one as cancelled
    // when it allows it, and answers true either way.
    bool CloseActivePopup();

    // Shown and not yet hiding, in the order they were shown.
    std::vector<Popup*> ActivePopups() const;

private:
    std::vector<engine::Ref<Popup>> _activePopups;
};

} // namespace Quorrel::Frolix::UI::Popup
