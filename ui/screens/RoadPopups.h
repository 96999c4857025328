#pragma once
// The message and tutorial popups as the level tiles and board rows open them.
#include <string>

namespace Quorrel::Frolix::UI::Screens::Road {

// "message" with a plain message: a header, a text and no action.
void ShowMessage(const std::string& header, const std::string& description);
// "tutorial" with a header and the rules text.
void ShowTutorial(const std::string& header, const std::string& description);

} // namespace Quorrel::Frolix::UI::Screens::Road
