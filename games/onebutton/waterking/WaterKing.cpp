/*
 * Keeps the score of the match. A ring's Die finds the level through Running and calls Dead, which
 * books the knock-out on the seats and asks for a verdict; GameEnded answers from the scores, and
 * StopAtEnd and SeatResult serve the finish.
 */
#include "games/onebutton/waterking/WaterKing.h"

#include "core/utils/LocalizeExtension.h"

namespace Quorrel::Frolix::Games::WaterKing {

// The cast gives null when another kind of level is running, so callers must test the result.
WaterKing* WaterKing::Running() { return dynamic_cast<WaterKing*>(Level::Existing()); }

engine::Routine WaterKing::SetUpPawn(Balloon& balloon, const Game::Player& seat, const Arena::PlayerData& data) {
    if (auto* label = data.scores.Get()) label->SetText("0");
    return ArenaLevel::SetUpPawn(balloon, seat, data);
}

void WaterKing::ShowControlsAtPause(WaterKingPlayer& seat, bool pause) {
    if (pause) {
        HideScoreLabel(seat);
        if (!seat.BotActive()) HideControls(seat);
        return;
    }
    ShowScoreLabel(seat, ControlsReturnDelay);
    if (!seat.BotActive()) ShowControls(seat, ControlsReturnDelay);
}

void WaterKing::Dead(Players player, Players playerPushed, bool self) {
    // After the end a ring that drifts out changes nothing: the ranking stands.
    if (State() == Arena::MatchState::Ended) return;
    if (WaterKingPlayer* seat = FindSeat(player)) ++seat->deaths;
    // A self-inflicted fall adds a death but no point, and GameEnded reads points alone, so no
    // verdict is needed.
    if (self) return;
    if (WaterKingPlayer* pusher = FindSeat(playerPushed)) {
        ++pusher->score;
        if (auto* label = pusher->data.scores.Get()) label->SetText(std::to_string(pusher->score));
    }
    AskVerdict();
}

bool WaterKing::GameEnded() {
    for (const auto& seat : _players)
        if (seat.score >= WinningScore) return true;
    return false;
}

// Stop clears the spin alone; the rings keep their drift.
void WaterKing::StopAtEnd() {
    for (auto& seat : _players)
        if (Balloon* ring = seat.balloon()) ring->Stop();
}

std::string WaterKing::SeatResult(const WaterKingPlayer& seat) {
    return General::Common::LocalizeExtension::GetLocalizedStringEx(resultText,
                                                                    {{"score", seat.score}, {"dead", seat.deaths}});
}

} // namespace Quorrel::Frolix::Games::WaterKing
