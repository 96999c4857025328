/*
 * Hands the wardrobe's template registration on to ScreenWardrobe's own RegisterTemplate.
 */
#include "ui/screens/WardrobeScreens.h"

#include "ui/screens/ScreenWardrobe.h"

namespace Quorrel::Frolix::UI::Screens {

void RegisterWardrobeTemplates() { ScreenWardrobe::RegisterTemplate(); }

} // namespace Quorrel::Frolix::UI::Screens
