/*
 * Shows how far each seat has come in a saved board game and answers whether to continue it.
 * OnShowing unpacks the challenge and passes its puzzle to Fill, which finds the concrete game
 * type and gives FillRows that game's seats with a rule for measuring progress. FillRows then
 * updates the columns that Build stored in playerData, and the shown ones are centred last. The
 * buttons close the popup with a boolean.
 */
#include "ui/popups/PopupTournamentContinuePuzzle.h"

#include <algorithm>

#include "core/Challenge.h"
#include "engine/core/Scene.h"
#include "ui/popups/TournamentPopupFrame.h"
#include "ui/popups/TournamentSeatRow.h"
#include "ui/screens/RoadLayout.h"

namespace Quorrel::Frolix::UI::Popup {

using namespace Screens::Road;
using General::Common::Puzzle;

std::string PopupTournamentContinuePuzzle::ProgressText(int value) {
    return value <= 0 ? std::string("x0") : "x" + std::to_string(value);
}

void PopupTournamentContinuePuzzle::OnShowing(const Values& inData) {
    const auto* challenge = ChallengeArg(inData);
    if (!challenge) {
        Hide(true, std::nullopt, false);
        return;
    }
    if (!challenge->puzzle) return;
    Fill(*challenge->puzzle);
    std::vector<engine::GameObject*> columns;
    for (auto& row : playerData) columns.push_back(row.go.Get());
    TournamentSeatRow::CentreShown(columns);
}

namespace {

// What one seat displays: step switches its marker on or off, and text goes into the count label.
struct Progress {
    bool step = true;
    std::string text;
};

// Works for the three seat types because it needs only player and id from them; the rest comes
// from measure. A column whose player has no seat is hidden and measure is not called for it.
template <class Seat, class Measure>
void FillRows(std::array<PopupTournamentContinuePuzzle::PlayerData, 4>& rows, std::vector<Seat>& seats, Measure measure) {
    for (auto& row : rows) {
        auto it = std::find_if(seats.begin(), seats.end(), [&](const Seat& s) { return s.player == row.player; });
        if (row.go) row.go->SetActive(it != seats.end());
        if (it == seats.end()) continue;
        TournamentSeatRow::ShowFace(row.face.Get(), it->id);
        const Progress progress = measure(*it);
        if (row.step) row.step->SetActive(progress.step);
        if (row.count) row.count->SetText(progress.text);
    }
}

} // namespace

// The puzzle arrives as its base type, so casts find the game. Each game keeps its own player list
// and its own idea of progress. For a type not handled here the columns are left untouched.
void PopupTournamentContinuePuzzle::Fill(Puzzle& puzzle) {
    using Classic = General::Common::PuzzleClassic;
    using Hares = General::Common::PuzzleHaresAndCarrots;
    using Ludo = General::Common::PuzzleLudo;
    if (auto* classic = dynamic_cast<Classic*>(&puzzle)) {
        FillRows(playerData, classic->players,
                 [](const Classic::PlayerClassic& p) { return Progress{true, ProgressText(p.position)}; });
    } else if (auto* hares = dynamic_cast<Hares*>(&puzzle)) {
        // The seat's progress is its furthest living piece. With a dead piece at 9 and living ones
        // at 2 and 5, the text is "x5".
        FillRows(playerData, hares->players, [](const Hares::PlayerHaresAndCarrots& p) {
            // Tells a seat with no living piece from one whose best piece stands at 0. The first
            // hides the marker and blanks the count, the second shows "x0".
            bool any = false;
            int best = 0;
            for (const auto& piece : p.characters)
                if (!piece.dead) {
                    best = any ? std::max(best, piece.position) : piece.position;
                    any = true;
                }
            return any ? Progress{true, ProgressText(best)} : Progress{false, ""};
        });
    } else if (auto* ludo = dynamic_cast<Ludo*>(&puzzle)) {
        // The furthest piece counts: positions 0, 12, 3 and 7 give "x12". A seat without pieces
        // keeps 0 and shows "x0".
        FillRows(playerData, ludo->players, [](const Ludo::PlayerLudo& p) {
            int best = 0;
            for (std::size_t i = 0; i < p.characters.size(); ++i)
                best = i == 0 ? p.characters[i].position : std::max(best, p.characters[i].position);
            return Progress{true, ProgressText(best)};
        });
    }
}

void PopupTournamentContinuePuzzle::NewPuzzle() { Hide(false, Values{false}, false); }
void PopupTournamentContinuePuzzle::ContinuePuzzle() { Hide(false, Values{true}, false); }

engine::GameObject* PopupTournamentContinuePuzzle::Build(engine::Transform* parent) {
    auto* rt = F::Stretch("PopupTournamentContinuePuzzle", parent);
    auto* popup = rt->gameObject().AddComponent<PopupTournamentContinuePuzzle>();
    popup->id = "tournament-continue-puzzle";
    auto* panel = TournamentPopupFrame::Add(*popup, {1240, 780}, Text(Strings, "title"));
    auto* question = F::Rect("Question", panel, F::Top, {0, -110}, {1100, 80}, {0.5f, 1});
    F::Label(question, Text(Strings, "question"), 44, F::InkSoft);
    for (int i = 0; i < 4; ++i) {
        const auto player = General::Enums::AllPlayers[i];
        auto row = TournamentSeatRow::Build(panel, player, i, "icon/flag");
        // Filled by position: the row's marker becomes step, which FillRows switches.
        popup->playerData[i] = {player, row.go, row.face, row.marker, row.count};
    }
    auto* fresh = LabelButton("New", panel, F::Bottom, {-260, 100}, {420, 140}, "ui/button_blue",
                              Text(Strings, "new"), "icon/plus", 52);
    Bind(fresh, popup, [](PopupTournamentContinuePuzzle& p) { p.NewPuzzle(); });
    auto* resume = LabelButton("Continue", panel, F::Bottom, {260, 100}, {420, 140}, "ui/button_green",
                               Text(Strings, "continue"), "icon/play", 52);
    Bind(resume, popup, [](PopupTournamentContinuePuzzle& p) { p.ContinuePuzzle(); });
    rt->gameObject().SetActive(false);
    return &rt->gameObject();
}

} // namespace Quorrel::Frolix::UI::Popup
