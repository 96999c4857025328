#pragma once
// The popup "puzzle-mini-games": a board game with minigames between the rounds, or the board
// alone. Output: [bool withOutMiniGames].
#include "ui/popup/Popup.h"

namespace Quorrel::Frolix::UI::Popup {

class PopupPuzzleMiniGames : public Popup {
public:
    static constexpr const char* TemplateKey = "popups/puzzle-mini-games";

    void Select(bool withOutMiniGames);

    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();
};

} // namespace Quorrel::Frolix::UI::Popup
