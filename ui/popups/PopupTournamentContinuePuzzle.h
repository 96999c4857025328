#pragma once
// The popup "tournament-continue-puzzle": the saved board game with how far each seat has come.
// It answers [bool]: true to continue it, false for a new one. Input other than a Challenge
// closes it at once as cancelled.
#include <array>
#include <string>

#include "core/Players.h"
#include "core/Puzzle.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/popup/Popup.h"
#include "ui/widgets/FaceImage.h"

namespace Quorrel::Frolix::UI::Popup {

class PopupTournamentContinuePuzzle : public Popup {
public:
    static constexpr const char* TemplateKey = "popups/tournament-continue-puzzle";
    static constexpr const char* Strings = "PopupTournamentContinuePuzzle";

    struct PlayerData {
        General::Enums::Players player = General::Enums::Players::Blue;
        engine::Ref<engine::GameObject> go;
        engine::Ref<Widgets::FaceImage> face;
        engine::Ref<engine::GameObject> step;
        engine::Ref<engine::ui::Text> count;
    };

    std::array<PlayerData, 4> playerData;

    void OnShowing(const Values& inData) override;
    void NewPuzzle();
    void ContinuePuzzle();

    // "x0" for 0 or less, else "x" and the value.
    static std::string ProgressText(int value);

    static engine::GameObject* Build(engine::Transform* parent);

private:
    void Fill(General::Common::Puzzle& puzzle);
};

} // namespace Quorrel::Frolix::UI::Popup
