/*
 * Shows which seats take part in the saved tournament and how many wins each has, then answers
 * with a boolean. Build makes four seat columns in AllPlayers order and keeps their parts in
 * playerData. OnShowing matches those entries to the tournament's players, hides the columns
 * without a match and recentres the rest. Both buttons end in Hide, with the choice as the popup's
 * value.
 */
#include "ui/popups/PopupTournamentContinue.h"

#include "core/Challenge.h"
#include "engine/core/Scene.h"
#include "ui/popups/TournamentPopupFrame.h"
#include "ui/popups/TournamentSeatRow.h"
#include "ui/screens/RoadLayout.h"

namespace Quorrel::Frolix::UI::Popup {

using namespace Screens::Road;

void PopupTournamentContinue::OnShowing(const Values& inData) {
    const auto* challenge = ChallengeArg(inData);
    if (!challenge) {
        Hide(true, std::nullopt, false);
        return;
    }
    // Matching goes by the player value, so the order of GetPlayers does not matter and the first
    // match wins. Without a tournament nothing matches and the columns are hidden.
    for (auto& row : playerData) {
        const General::Common::Tournament::Player* found = nullptr;
        if (challenge->tournament)
            for (const auto& p : challenge->tournament->GetPlayers())
                if (p.player == row.player) {
                    found = &p;
                    break;
                }
        if (row.go) row.go->SetActive(found != nullptr);
        if (!found) continue;
        TournamentSeatRow::ShowFace(row.face.Get(), found->id);
        // A seat with no wins loses its medal but still shows "x0".
        if (row.medal) row.medal->SetActive(found->wins > 0);
        if (row.count) row.count->SetText("x" + std::to_string(found->wins));
    }
    // This must follow the loop above, because CentreShown picks the columns by their active
    // state.
    std::vector<engine::GameObject*> columns;
    for (auto& row : playerData) columns.push_back(row.go.Get());
    TournamentSeatRow::CentreShown(columns);
}

void PopupTournamentContinue::NewTournament() { Hide(false, Values{false}, false); }
void PopupTournamentContinue::ContinueTournament() { Hide(false, Values{true}, false); }

engine::GameObject* PopupTournamentContinue::Build(engine::Transform* parent) {
    auto* rt = F::Stretch("PopupTournamentContinue", parent);
    auto* popup = rt->gameObject().AddComponent<PopupTournamentContinue>();
    popup->id = "tournament-continue";
    auto* panel = TournamentPopupFrame::Add(*popup, {1240, 780}, Text(Strings, "title"));
    auto* question = F::Rect("Question", panel, F::Top, {0, -110}, {1100, 80}, {0.5f, 1});
    F::Label(question, Text(Strings, "question"), 44, F::InkSoft);
    for (int i = 0; i < 4; ++i) {
        const auto player = General::Enums::AllPlayers[i];
        auto row = TournamentSeatRow::Build(panel, player, i, "icon/medal");
        // The braces fill PlayerData by position, so the row's marker lands in medal. Reordering
        // the struct's fields would break this line.
        popup->playerData[i] = {player, row.go, row.face, row.marker, row.count};
    }
    auto* fresh = LabelButton("New", panel, F::Bottom, {-260, 100}, {420, 140}, "ui/button_blue",
                              Text(Strings, "new"), "icon/plus", 52);
    Bind(fresh, popup, [](PopupTournamentContinue& p) { p.NewTournament(); });
    auto* resume = LabelButton("Continue", panel, F::Bottom, {260, 100}, {420, 140}, "ui/button_green",
                               Text(Strings, "continue"), "icon/play", 52);
    Bind(resume, popup, [](PopupTournamentContinue& p) { p.ContinueTournament(); });
    rt->gameObject().SetActive(false);
    return &rt->gameObject();
}

} // namespace Quorrel::Frolix::UI::Popup
