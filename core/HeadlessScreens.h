#pragma once
// What the headless runs look up on the way: the shown screen of a type, a popup fully shown.
#include "ui/ScreenManager.h"
#include "ui/popup/PopupManager.h"

namespace Quorrel::Frolix::General::Common::Headless {

template <class T> T* ScreenOf() {
    auto* screens = UI::Screens::ScreenManager::Existing();
    return screens ? screens->GetScreen<T>() : nullptr;
}

template <class T> T* ShownPopup() {
    if (auto* popups = UI::Popup::PopupManager::Existing())
        for (auto* popup : popups->ActivePopups())
            if (auto* found = dynamic_cast<T*>(popup); found && found->GetState() == UI::Popup::Popup::State::Shown)
                return found;
    return nullptr;
}

} // namespace Quorrel::Frolix::General::Common::Headless
