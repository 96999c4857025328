/*
 * Counts swallowed grass per seat and turns the counts into percent labels, ranks and result
 * texts. The lawn is set up before the seats, and AfterSeats then gives each seat the lawn's
 * maxCount as its total. Once the match runs, UpScore adds the points, and both it and
 * UpdateRunning apply the GameEnded test that leads to EndGame.
 */
#include "games/steering/lawnmower/Mowers.h"

#include <fmt/format.h>

namespace Quorrel::Frolix::Games::LawnMower {

std::string MowersPlayer::FloatPercent(int score, int total) {
    // An empty lawn gives 0.00 instead of a division by zero; 1 of 3 gives 33.33.
    const double share = total > 0 ? double(float(score) / float(total) * 100.f) : 0.0;
    return fmt::format("{:.2f}", share);
}

std::string MowersPlayer::FloatPercent() const { return FloatPercent(score, total); }

int Mowers::Counted() const {
    int sum = 0;
    for (const auto& seat : _players) sum += seat.score;
    return sum;
}

void Mowers::BuildArena() {
    if (auto* placer = grassPlacer.Get()) placer->CheckCapacity();
}

engine::Routine Mowers::BeforeSeatsAsync() {
    if (auto* placer = grassPlacer.Get()) return placer->Initialize();
    return SurvivalLevel::BeforeSeatsAsync();
}

void Mowers::SetUpBot(MowerAI& bot, const Game::Player& seat) {
    // A person's seat keeps its bot inactive, and UpdateSeat passes over it.
    bot.isActive = seat.ai;
    if (seat.ai) bot.Init(*this);
}

engine::Routine Mowers::SetUpPawn(Mower& mower, const Game::Player& seat, const PlayerData& data) {
    if (auto* label = data.scores.Get()) label->SetText("0%");
    return mower.Init(seat.id, data.joystick, *this);
}

void Mowers::AfterSeats() {
    const int total = grassPlacer ? grassPlacer->maxCount : 0;
    for (auto& seat : _players) seat.total = total;
}

// The score labels hide and come back with the controls, a second after the resume.
void Mowers::ShowControlsAtPause(MowersPlayer& seat, bool pause) {
    if (pause) HideScoreLabel(seat);
    else ShowScoreLabel(seat, ControlsReturnDelay);
    if (seat.BotActive()) return;
    if (pause) HideControls(seat);
    else ShowControls(seat, ControlsReturnDelay);
}

void Mowers::UpScore(Players player) {
    // Mowers still roll into grass during the end delay; the ranking stands.
    if (State() == Arena::MatchState::Ended) return;
    if (MowersPlayer* seat = FindSeat(player)) {
        ++seat->score;
        if (auto* label = seat->data.scores.Get()) label->SetText(seat->FloatPercent() + "%");
    }
    if (GameEnded()) EndGame(EndDelay);
}

bool Mowers::GameEnded() {
    // A lawn that is not filled yet has no live grass and would end the match before it began.
    if (!_gameStarted) return false;
    const GrassPlacer* placer = grassPlacer.Get();
    if (!placer) return true;
    // With maxCount 1000, 990 eaten and 10 lost end the match through the first test, as Counted
    // stops at 990.
    return placer->LiveCount() == 0 || Counted() >= placer->maxCount;
}

void Mowers::UpdateRunning(float) {
    if (GameEnded()) EndGame(EndDelay);
}

void Mowers::UpdateSeat(MowersPlayer& seat, float dt) {
    if (Mower* mower = seat.Pawn()) mower->OnUpdate(dt);
    if (MowerAI* bot = seat.Bot(); bot && bot->isActive) bot->OnUpdate(dt);
}

void Mowers::EndGame(float delay) {
    // Both UpScore and UpdateRunning can ask for the end, so a repeated call has to stop here.
    if (!CanEnd()) return;
    _game.endGame = GameClock();
    for (auto& seat : _players) {
        if (Mower* mower = seat.Pawn()) mower->SetDirection({});
        HideScoreLabel(seat);
        if (!seat.BotActive()) HideControls(seat);
    }
    AssignRanks();
    BeEnded();
    Level::EndGame(delay);
}

std::string Mowers::SeatResult(const MowersPlayer& seat) {
    return General::Common::LocalizeExtension::GetLocalizedStringEx(resultText, "percent", seat.FloatPercent());
}

} // namespace Quorrel::Frolix::Games::LawnMower
