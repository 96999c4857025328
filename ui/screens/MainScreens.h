#pragma once
// The templates of the main menu and of the popups it and the launch open: the screen "main",
// the coin popups, the message, update, privacy, review, share, tutorial, achievement and
// board-mode popups, and the flying coin.
namespace Quorrel::Frolix::UI::Screens {

void RegisterMainScreenTemplates();

} // namespace Quorrel::Frolix::UI::Screens
