/*
 * Registers four screens and three popups with the engine's template registry, pairing each
 * class's TemplateKey with its static Build. Only the address of Build is passed, so nothing is
 * constructed by this call.
 */
#include "ui/screens/RoadScreens.h"

#include "engine/core/Scene.h"
#include "ui/popups/PopupTournamentContinue.h"
#include "ui/popups/PopupTournamentContinuePuzzle.h"
#include "ui/popups/PopupTournamentCups.h"
#include "ui/screens/ScreenCharacter.h"
#include "ui/screens/ScreenFinishers.h"
#include "ui/screens/ScreenLevels.h"
#include "ui/screens/ScreenPedestal.h"

namespace Quorrel::Frolix::UI::Screens {

void RegisterRoadScreenTemplates() {
    using engine::Templates;
    Templates::Register(ScreenCharacter::TemplateKey, &ScreenCharacter::Build);
    Templates::Register(ScreenLevels::TemplateKey, &ScreenLevels::Build);
    Templates::Register(ScreenFinishers::TemplateKey, &ScreenFinishers::Build);
    Templates::Register(ScreenPedestal::TemplateKey, &ScreenPedestal::Build);
    // The popups go into the same registry as the screens, and the prefix of the key tells the two
    // kinds apart.
    Templates::Register(Popup::PopupTournamentCups::TemplateKey, &Popup::PopupTournamentCups::Build);
    Templates::Register(Popup::PopupTournamentContinue::TemplateKey, &Popup::PopupTournamentContinue::Build);
    Templates::Register(Popup::PopupTournamentContinuePuzzle::TemplateKey, &Popup::PopupTournamentContinuePuzzle::Build);
}

} // namespace Quorrel::Frolix::UI::Screens
