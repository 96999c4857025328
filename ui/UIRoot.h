#pragma once
// The user interface of a scene: one 1920 x 1080 canvas holding, back to front, the water panel,
// the screens (with the screen manager) and the popups (with the popup manager).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "ui/ScreenManager.h"
#include "ui/popup/PopupManager.h"

namespace Quorrel::Frolix::UI {

struct UIRoot {
    static constexpr const char* TemplateKey = "ui/root";
    static constexpr const char* HandTemplateKey = "ui/hand";

    // Template keys by convention: "screens/<id>" and "popups/<id>".
    static std::string ScreenKey(const std::string& id) { return "screens/" + id; }
    static std::string PopupKey(const std::string& id) { return "popups/" + id; }

    // The screens each scene state needs; only those whose template is registered are listed.
    static std::vector<Screens::ScreenManager::ScreenData> DefaultScreens();
    // Every popup id; only those whose template is registered are listed.
    static std::vector<Popup::PopupManager::PopupDataReference> DefaultPopups();

    // Registers the root and the screens of this folder (the loading screen).
    static void RegisterTemplates();
    static engine::GameObject* Build(engine::Transform* parent);
};

} // namespace Quorrel::Frolix::UI
