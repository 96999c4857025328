#pragma once
// The popup "tournament-continue": the saved tournament with each seat's cups. It answers
// [bool]: true to continue it, false for a new one. Input other than a Challenge closes it at
// once as cancelled.
#include <array>

#include "core/Players.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/popup/Popup.h"
#include "ui/widgets/FaceImage.h"

namespace Quorrel::Frolix::UI::Popup {

class PopupTournamentContinue : public Popup {
public:
    static constexpr const char* TemplateKey = "popups/tournament-continue";
    static constexpr const char* Strings = "PopupTournamentContinue";

    struct PlayerData {
        General::Enums::Players player = General::Enums::Players::Blue;
        engine::Ref<engine::GameObject> go;
        engine::Ref<Widgets::FaceImage> face;
        engine::Ref<engine::GameObject> medal;
        engine::Ref<engine::ui::Text> count;
    };

    std::array<PlayerData, 4> playerData;

    void OnShowing(const Values& inData) override;
    void NewTournament();
    void ContinueTournament();

    static engine::GameObject* Build(engine::Transform* parent);
};

} // namespace Quorrel::Frolix::UI::Popup
