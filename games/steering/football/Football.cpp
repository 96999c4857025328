/*
 * Runs Football as a loop of rallies. StartGame opens a rally, Goal closes it and credits a seat,
 * and RestartGame puts players and ball back and calls StartGame again, until a seat reaches the
 * winning score. The _goal flag spans the break, so further goals are ignored until the next rally
 * opens.
 */
#include "games/steering/football/Football.h"

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "engine/core/GameObject.h"

namespace Quorrel::Frolix::Games::Football {

Gate* Football::FindGate(Players colour) const {
    for (auto& g : gates)
        if (g && g->player == colour) return g.Get();
    return nullptr;
}

void Football::BuildArena() {
    if (auto* s = surface.Get()) (void)s->BuildAsync();
}

// Every goal closed until its seat is set up.
void Football::BeforeSeats() {
    for (auto& g : gates)
        if (auto* gate = g.Get()) {
            // Gate and corner are switched as opposites; a colour without a seat stays like this,
            // as SetUpPawn opens only the gates of seated colours.
            gate->SetGate(false);
            gate->SetCorner(true);
        }
}

// The bots draw their first zone points on the pitch's mesh, so it is live before the seats.
engine::Routine Football::BeforeSeatsAsync() {
    engine::Ref<engine::NavSurface> pitch = surface;
    // The wait also ends when the surface is gone or has stopped building without data, so a
    // failed build cannot hold up the match.
    auto built = engine::Until([pitch] { return !pitch || pitch->HasData() || !pitch->IsBuilding(); });
    co_await built;
}

engine::Routine Football::SetUpPawn(Footballer& footballer, const Game::Player& seat, const PlayerData& data) {
    if (Gate* gate = FindGate(seat.player)) {
        gate->SetScore("0");
        gate->SetGate(true);
        gate->SetCorner(false);
    }
    if (Ball* b = ball.Get()) return footballer.Init(seat.id, data.joystick, *b);
    return footballer.Walker::Init(seat.id, data.joystick);
}

void Football::AfterSeats() {
    for (auto& seat : _players) seat.gate = FindGate(seat.player);
}

// Each rally: the frame's countdown (the first, or the one back from a goal's break).
void Football::StartGame() {
    if (State() == Arena::MatchState::Ended) return;
    _goal = false;
    ++_rallies;
    SurvivalLevel::StartGame();
}

// If Blue kicks last into Blue's own goal after Red, Red scores. If both kicks were Blue's, the
// result is Blue, the owner, and Goal then gives no point.
Players Football::Scorer(Players current, Players previous, Players owner) { return current == owner ? previous : current; }

void Football::Goal(Players player) {
    if (_goal || State() == Arena::MatchState::Ended || !_gameStarted) return;
    _goal = true;
    General::Common::SoundOneShot::Play(General::Common::SoundType::Whistle, WhistleVolume, 0);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Explosion);
    for (auto& seat : _players) {
        if (Footballer* f = seat.Pawn()) f->Stop();
        if (!seat.BotActive()) HideControls(seat);
    }
    Ball* b = ball.Get();
    if (b)
        if (auto* rb = b->RigidBody2D()) rb->SetDrag(GoalDrag);
    // Without a ball the scorer equals the owner, so the rally ends with no point given.
    const Players scorer = b ? Scorer(b->Player(), b->PreviousPlayer(), player) : player;
    if (FootballPlayer* seat = FindSeat(scorer); seat && scorer != player) {
        ++seat->score;
        if (Gate* gate = seat->gate.Get()) gate->SetScore(std::to_string(seat->score));
    }
    if (GameEnded()) {
        EndGame(EndDelay);
        return;
    }
    BreakPlay();
    StartRoutine(RestartGame());
}

engine::Routine Football::RestartGame() {
    co_await engine::Seconds{RestartDelay};
    // The delay may run out during a pause, so the restart waits for play to resume, then checks
    // that the match has not ended meanwhile.
    co_await engine::While([this] { return _gamePaused; });
    if (State() == Arena::MatchState::Ended) co_return;
    for (auto& seat : _players)
        if (Footballer* f = seat.Pawn()) f->ResetGame();
    if (Ball* b = ball.Get()) b->ResetGame();
    StartGame();
}

bool Football::GameEnded() {
    for (const auto& seat : _players)
        if (seat.score >= WinningScore) return true;
    return false;
}

void Football::EndGame(float delay) {
    if (!CanEnd()) return;
    _game.endGame = GameClock();
    AssignRanks();
    BeEnded();
    Level::EndGame(delay);
}

std::string Football::SeatResult(const FootballPlayer& seat) {
    return General::Common::LocalizeExtension::GetLocalizedStringEx(resultText, "score", seat.score);
}

} // namespace Quorrel::Frolix::Games::Football
