/*
 * Gathers the template registration of the main menu, its popups and the flying coin into one
 * call, with each class supplying its own template through a static RegisterTemplate.
 */
#include "ui/screens/MainScreens.h"

#include "ui/popups/CoinFlight.h"
#include "ui/popups/PopupAchievement.h"
#include "ui/popups/PopupAppUpdateMessage.h"
#include "ui/popups/PopupDaily.h"
#include "ui/popups/PopupMessage.h"
#include "ui/popups/PopupPrivacy.h"
#include "ui/popups/PopupPuzzleMiniGames.h"
#include "ui/popups/PopupReview.h"
#include "ui/popups/PopupRewardedCoins.h"
#include "ui/popups/PopupShare.h"
#include "ui/popups/PopupTutorial.h"
#include "ui/screens/ScreenMain.h"

namespace Quorrel::Frolix::UI::Screens {

// A popup added to this group needs its include above and its call here; what the template
// contains stays in the popup's class.
void RegisterMainScreenTemplates() {
    ScreenMain::RegisterTemplate();
    Popup::CoinFlight::RegisterTemplate();
    Popup::PopupDaily::RegisterTemplate();
    Popup::PopupRewardedCoins::RegisterTemplate();
    Popup::PopupMessage::RegisterTemplate();
    Popup::PopupAppUpdateMessage::RegisterTemplate();
    Popup::PopupPrivacy::RegisterTemplate();
    Popup::PopupReview::RegisterTemplate();
    Popup::PopupShare::RegisterTemplate();
    Popup::PopupTutorial::RegisterTemplate();
    Popup::PopupAchievement::RegisterTemplate();
    Popup::PopupPuzzleMiniGames::RegisterTemplate();
}

} // namespace Quorrel::Frolix::UI::Screens
