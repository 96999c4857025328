#pragma once
// The popup "tournament-cups": how many cups end a new tournament. Confirm answers [int cups]:
// the first toggle that is on, else 3.
#include <vector>

#include "engine/core/Object.h"
#include "ui/popup/Popup.h"
#include "ui/widgets/ExtensionsToggle.h"

namespace Quorrel::Frolix::UI::Popup {

class PopupTournamentCups : public Popup {
public:
    static constexpr const char* TemplateKey = "popups/tournament-cups";
    static constexpr const char* Strings = "PopupTournamentCups";
    static constexpr int DefaultCups = 3;

    std::vector<engine::Ref<Widgets::ToggleCups>> toggleCups;

    void Initialize() override;
    void Confirm();
    // The cups the toggles choose.
    int ChosenCups() const;

    static engine::GameObject* Build(engine::Transform* parent);
};

} // namespace Quorrel::Frolix::UI::Popup
