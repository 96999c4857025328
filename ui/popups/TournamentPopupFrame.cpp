/*
 * Builds the shared backdrop, panel and title ribbon inside a given popup and registers how the
 * first two appear and leave. The caller adds its own content to the returned panel.
 */
#include "ui/popups/TournamentPopupFrame.h"

#include "engine/ui/Effects.h"
#include "ui/screens/RoadLayout.h"

namespace Quorrel::Frolix::UI::Popup {

using namespace Screens::Road;
using Type = Popup::TransitionInfo::Type;

engine::ui::RectTransform* TournamentPopupFrame::Add(Popup& popup, engine::Vec2 panelSize, engine::LocalText title) {
    auto* root = popup.RT();
    auto* backdrop = F::Stretch("Backdrop", root);
    F::Image(backdrop, "", engine::Color{0.02f, 0.04f, 0.10f, 0.72f});
    // Each entry pairs the showing transition with the hiding one. The backdrop goes in before the
    // panel, and this order fixes their indices in transitions.
    popup.transitions.emplace_back(&backdrop->gameObject(), PopupInfo(Type::Fade, {}, {}, 0.2f, engine::Ease::OutQuad),
                                   PopupInfo(Type::Fade, {}, {}, 0.2f, engine::Ease::InQuad));
    auto* panel = F::Rect("Panel", root, F::Center, {0, 0}, panelSize);
    F::Image(panel, "ui/panel");
    popup.transitions.emplace_back(&panel->gameObject(),
                                   PopupInfo(Type::Scale, {0.6f, 0.6f}, {1, 1}, 0.3f, engine::Ease::OutBack),
                                   PopupInfo(Type::Scale, {1, 1}, {0.6f, 0.6f}, 0.2f, engine::Ease::InQuad));
    // The ribbon sticks out 40 above the panel's top edge and is 160 narrower than it: a panel
    // 1240 wide gets a ribbon of 1080.
    auto* ribbon = F::Rect("Ribbon", panel, F::Top, {0, 40}, {panelSize.x - 160, 120}, {0.5f, 1});
    F::Image(ribbon, "ui/button_blue");
    auto* label = F::Stretch("Title", ribbon, 16);
    F::Label(label, title, 56, engine::Color::White(), engine::HAlign::Center, engine::VAlign::Middle, true);
    label->gameObject().AddComponent<engine::ui::Shadow>()->effectDistance = {0, -4};
    return panel;
}

} // namespace Quorrel::Frolix::UI::Popup
