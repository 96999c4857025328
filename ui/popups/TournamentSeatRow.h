#pragma once
// One seat's column in the continue popups: a seat-coloured disc with the face, a marker and a
// count under it.
#include <any>
#include <string>
#include <vector>

#include "core/Challenge.h"
#include "core/Players.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/widgets/FaceImage.h"

namespace Quorrel::Frolix::UI::Popup {

struct TournamentSeatRow {
    engine::GameObject* go = nullptr;
    Widgets::FaceImage* face = nullptr;
    engine::GameObject* marker = nullptr;
    engine::ui::Text* count = nullptr;

    static TournamentSeatRow Build(engine::ui::RectTransform* panel, General::Enums::Players player, int index,
                                   const char* markerSprite);
    // Centres the columns in view side by side, in seat order.
    static void CentreShown(const std::vector<engine::GameObject*>& columns);
    // The face of a character, fitted.
    static void ShowFace(Widgets::FaceImage* face, const std::string& characterId);
};

// The challenge handed in as a popup's first value, by value or by pointer; null otherwise.
const General::Common::Challenge* ChallengeArg(const std::vector<std::any>& in);

} // namespace Quorrel::Frolix::UI::Popup
