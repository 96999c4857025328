/*
 * Hands template registration to the two screen classes, each through its own static
 * RegisterTemplate.
 */
#include "ui/screens/RecordsScreens.h"

#include "ui/screens/ScreenAchievements.h"
#include "ui/screens/ScreenLeaders.h"

namespace Quorrel::Frolix::UI::Screens {

void RegisterRecordsScreenTemplates() {
    ScreenAchievements::RegisterTemplate();
    ScreenLeaders::RegisterTemplate();
}

} // namespace Quorrel::Frolix::UI::Screens
