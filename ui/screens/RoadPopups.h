#pragma once
// The message and tutorial popups as the level tiles and board rows open them.
#include <string>

#include "engine/base/Localization.h"

namespace Quorrel::Frolix::UI::Screens::Road {

// "message" with a plain message: a header, a text and no action.
void ShowMessage(engine::LocalText header, engine::LocalText description);
// "tutorial" with a header and the rules text.
void ShowTutorial(engine::LocalText header, engine::LocalText description);

} // namespace Quorrel::Frolix::UI::Screens::Road
