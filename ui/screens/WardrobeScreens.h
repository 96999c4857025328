#pragma once
// The templates of the wardrobe: the screen "wardrobe" (its preview rig is made in the menu
// scene when the screen first shows).
namespace Quorrel::Frolix::UI::Screens {

void RegisterWardrobeTemplates();

} // namespace Quorrel::Frolix::UI::Screens
