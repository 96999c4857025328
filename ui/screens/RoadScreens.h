#pragma once
// The screens and popups of the menu road: seats and characters, the level choice, the results,
// the podium and the tournament popups.
namespace Quorrel::Frolix::UI::Screens {

// Registers their templates under "screens/<id>" and "popups/<id>".
void RegisterRoadScreenTemplates();

} // namespace Quorrel::Frolix::UI::Screens
