#pragma once
// The frame the tournament popups share: a dark backdrop that fades (transition 0) and a paper
// panel that scales in (transition 1), a title along the panel's top and a row of seat lines.
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/popup/Popup.h"

namespace Quorrel::Frolix::UI::Popup {

struct TournamentPopupFrame {
    // Adds the backdrop and the panel to `popup`; answers the panel.
    static engine::ui::RectTransform* Add(Popup& popup, engine::Vec2 panelSize, engine::LocalText title);
};

} // namespace Quorrel::Frolix::UI::Popup
