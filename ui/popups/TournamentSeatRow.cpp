/*
 * Holds what the continue popups share: building a seat column, centring the visible columns,
 * setting a face and unpacking the challenge from the input. Build places columns for four seats;
 * once a popup has switched some off, CentreShown closes the gaps.
 */
#include "ui/popups/TournamentSeatRow.h"

#include <memory>

#include "core/DataManager.h"
#include "ui/screens/RoadLayout.h"

namespace Quorrel::Frolix::UI::Popup {

using namespace Screens::Road;

namespace {
constexpr const char* kDiscs[] = {"ui/seat_blue", "ui/seat_green", "ui/seat_red", "ui/seat_pink"};
}

TournamentSeatRow TournamentSeatRow::Build(engine::ui::RectTransform* panel, General::Enums::Players player, int index,
                                           const char* markerSprite) {
    TournamentSeatRow row;
    // Four columns spaced 260 apart: indices 0 to 3 give x = -390, -130, 130 and 390.
    auto* column = F::Rect("Seat" + std::to_string(index), panel, F::Center, {-390.f + 260.f * index, 40}, {240, 330});
    row.go = &column->gameObject();
    auto* disc = F::Rect("Disc", column, F::Top, {0, 0}, {210, 210}, {0.5f, 1});
    // The mask keeps the index within the four disc sprites.
    F::Image(disc, kDiscs[int(player) & 3])->raycastTarget = false;
    auto* icon = F::Rect("Face", disc, F::Center, {0, 0}, {170, 170});
    row.face = icon->gameObject().AddComponent<Widgets::FaceImage>();
    row.face->ratio = 1.25f;
    row.face->raycastTarget = false;
    auto* marker = F::Rect("Marker", column, F::Bottom, {-50, 40}, {80, 80});
    F::Image(marker, markerSprite)->raycastTarget = false;
    row.marker = &marker->gameObject();
    auto* count = F::Rect("Count", column, F::Bottom, {40, 40}, {120, 80});
    row.count = F::Label(count, "x0", 56, F::Ink, engine::HAlign::Left, engine::VAlign::Middle, true);
    return row;
}

void TournamentSeatRow::CentreShown(const std::vector<engine::GameObject*>& columns) {
    std::vector<engine::ui::RectTransform*> shown;
    for (auto* go : columns)
        if (go && go->activeSelf()) shown.push_back(go->transformAs<engine::ui::RectTransform>());
    const float n = float(shown.size());
    // Spreads the active columns evenly around x = 0. Three stand at -260, 0 and 260, one stands
    // at 0, and four return to the places Build gave them. The 260 must match the spacing there.
    for (std::size_t k = 0; k < shown.size(); ++k)
        if (shown[k]) shown[k]->SetAnchoredPositionX((float(k) - (n - 1) / 2) * 260.f);
}

void TournamentSeatRow::ShowFace(Widgets::FaceImage* face, const std::string& characterId) {
    if (!face) return;
    const auto* data = General::Common::DataManager::Existing();
    const auto* characters = data ? data->GetCharacters() : nullptr;
    // Without a data manager or character list, the sprite name is set to an empty string.
    face->SetSpriteName(characters ? characters->GetIcon(characterId) : std::string());
    face->Refresh();
}

const General::Common::Challenge* ChallengeArg(const std::vector<std::any>& in) {
    using General::Common::Challenge;
    if (in.empty()) return nullptr;
    const auto& first = in.front();
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, and it
    // matches exact types, so each way of passing a challenge needs its own test. The result is
    // not owned: for a challenge held by value it points into the input vector and is valid only
    // while that element lives.
    if (auto* c = std::any_cast<Challenge>(&first)) return c;
    if (auto* c = std::any_cast<Challenge*>(&first)) return *c;
    if (auto* c = std::any_cast<const Challenge*>(&first)) return *c;
    if (auto* c = std::any_cast<std::shared_ptr<Challenge>>(&first)) return c->get();
    return nullptr;
}

} // namespace Quorrel::Frolix::UI::Popup
