/*
 * Offers two buttons and closes with the chosen one's bool as the output. Build makes both from a
 * small table and ties each to Select; a tap on the backdrop closes through Hide(true) and passes
 * no bool, so the opener has to allow for an answer without a value.
 */
#include "ui/popups/PopupPuzzleMiniGames.h"

#include "engine/core/Scene.h"
#include "ui/popups/PopupLayout.h"

namespace Quorrel::Frolix::UI::Popup {

using F = UIFactory;

void PopupPuzzleMiniGames::Select(bool withOutMiniGames) { Hide(false, Values{withOutMiniGames}, false); }

engine::GameObject* PopupPuzzleMiniGames::Build(engine::Transform* parent) {
    auto* popup = PopupLayout::Root<PopupPuzzleMiniGames>(parent, "puzzle-mini-games", "PopupPuzzleMiniGames");
    engine::Ref<PopupPuzzleMiniGames> self(popup);
    auto* backdrop = PopupLayout::AddBackdrop(*popup);
    backdrop->onClick.Subscribe([self] {
        if (self) self->Hide(true);
    });
    auto* panel = PopupLayout::AddPanel(*popup, {1300, 640});
    PopupLayout::AddTitle(panel, PopupLayout::Text("PopupPuzzleMiniGames", "title"), 900);
    PopupLayout::AddText(panel, {0, 110}, {1160, 160}, PopupLayout::Text("PopupPuzzleMiniGames", "description"), 44);
    // The field without is what Select receives: false for the button with minigames, true for the
    // board alone.
    struct Choice { const char* name; const char* caption; const char* icon; const char* sprite; float x; bool without; };
    for (const Choice& c : {Choice{"WithGames", "with", "icon/play", "ui/button_green", -290, false},
                            Choice{"BoardOnly", "without", "icon/dice", "ui/button_blue", 290, true}}) {
        // Copied out because c refers to an element of a temporary array that ends with the loop,
        // while the click handler lives on.
        const bool without = c.without;
        PopupLayout::AddButton(panel, c.name, {c.x, -150}, {520, 140}, c.sprite,
                               PopupLayout::Text("PopupPuzzleMiniGames", c.caption), c.icon, [self, without] {
                                   if (self) self->Select(without);
                               });
    }
    return &popup->gameObject();
}

void PopupPuzzleMiniGames::RegisterTemplate() {
    engine::Templates::Register(TemplateKey, &PopupPuzzleMiniGames::Build);
}

} // namespace Quorrel::Frolix::UI::Popup
