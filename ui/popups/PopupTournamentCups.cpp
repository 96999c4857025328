/*
 * Lets the player pick how many cups a new tournament runs to, and answers with that number. Build
 * creates three toggles in one group, each carrying its own cup count, and stores them in
 * toggleCups from left to right. Initialize turns the first one on, and Confirm reads the choice
 * through ChosenCups and hands it to Hide.
 */
#include "ui/popups/PopupTournamentCups.h"

#include "engine/core/Scene.h"
#include "ui/popups/TournamentPopupFrame.h"
#include "ui/screens/RoadLayout.h"

namespace Quorrel::Frolix::UI::Popup {

using namespace Screens::Road;

void PopupTournamentCups::Initialize() {
    // Preselects the leftmost choice, so confirming without touching a toggle answers 3.
    if (!toggleCups.empty() && toggleCups.front()) toggleCups.front()->SetIsOn(true);
}

int PopupTournamentCups::ChosenCups() const {
    // The scan runs in list order and skips null references. DefaultCups is the answer when no
    // toggle is on or the list is empty.
    for (const auto& toggle : toggleCups)
        if (toggle && toggle->IsOn()) return toggle->Cups();
    return DefaultCups;
}

void PopupTournamentCups::Confirm() { Hide(false, Values{ChosenCups()}, false); }

engine::GameObject* PopupTournamentCups::Build(engine::Transform* parent) {
    auto* rt = F::Stretch("PopupTournamentCups", parent);
    auto* popup = rt->gameObject().AddComponent<PopupTournamentCups>();
    popup->id = "tournament-cups";
    auto* panel = TournamentPopupFrame::Add(*popup, {1160, 720}, Text(Strings, "title"));
    auto* question = F::Rect("Question", panel, F::Top, {0, -120}, {1000, 80}, {0.5f, 1});
    F::Label(question, Text(Strings, "question"), 46, F::InkSoft);

    auto* choices = F::Rect("Choices", panel, F::Center, {0, 20}, {960, 260});
    auto* group = choices->gameObject().AddComponent<Widgets::ExtensionsToggleGroup>();
    // Three designer choices; the first is the default.
    const int cups[] = {3, 5, 7};
    for (int i = 0; i < 3; ++i) {
        // Choices stand 320 apart around the centre, at x = -320, 0 and 320.
        auto* choice = F::Rect("Cups" + std::to_string(cups[i]), choices, F::Center, {-320.f + 320.f * i, 0}, {260, 250});
        F::Image(choice, "ui/panel_header");
        auto* toggle = choice->gameObject().AddComponent<Widgets::ToggleCups>();
        toggle->transition = engine::ui::Selectable::Transition::None;
        toggle->cups = cups[i];
        auto* ring = F::Stretch("Selected", choice, -10);
        // The gold ring is the toggle's graphic, so it marks the choice that is on.
        toggle->graphic = F::Image(ring, "ui/frame", F::Gold);
        ring->gameObject().GetComponent<engine::ui::Image>()->raycastTarget = false;
        auto* cup = F::Rect("Cup", choice, F::Top, {0, -20}, {130, 130}, {0.5f, 1});
        F::Image(cup, "icon/cup")->raycastTarget = false;
        auto* number = F::Rect("Number", choice, F::Bottom, {0, 14}, {240, 90}, {0.5f, 0});
        F::Label(number, std::to_string(cups[i]), 72, engine::Color::White(), engine::HAlign::Center, engine::VAlign::Middle, true);
        toggle->SetGroup(group);
        popup->toggleCups.emplace_back(toggle);
    }

    auto* confirm = LabelButton("Confirm", panel, F::Bottom, {0, 110}, {420, 140}, "ui/button_green",
                                Text(Strings, "confirm"), "icon/check", 56);
    Bind(confirm, popup, [](PopupTournamentCups& p) { p.Confirm(); });
    rt->gameObject().SetActive(false);
    return &rt->gameObject();
}

} // namespace Quorrel::Frolix::UI::Popup
