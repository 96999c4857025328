/*
 * Runs the match: turns the trunk, drives the bots and keeps each seat's score and whether it is
 * out. Darts report back through PassDart, which either scores and loads the seat's next dart or
 * puts the seat out and asks for a verdict. GameEnded answers whether all seats are out, and
 * EndGame hides the controls, stops play and assigns the results.
 */
#include "games/onebutton/darts/Darts.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"

namespace Quorrel::Frolix::Games::Darts {

std::optional<engine::Vec2> LaunchDelayRange(Difficult difficult) {
    switch (difficult) {
    case Difficult::Easy: return engine::Vec2{0.15f, 0.5f};
    case Difficult::Medium: return engine::Vec2{0.1f, 0.25f};
    case Difficult::Hard: return engine::Vec2{0.05f, 0.15f};
    }
    // NextLaunch answers an empty range with a flat 0.25 seconds and drops the trunk's share.
    return std::nullopt;
}

// The sign of _speed is the sense of the turn; bots need just how fast it is, so -2 reads as 2.
float Darts::TrunkSpeed() const { return std::fabs(_speed); }

void Darts::SetUpBot(DarterAI& bot, const Game::Player& seat) {
    bot.isActive = seat.ai;
    bot.Init(*this);  // a person's seat's bot too; it stays idle
}

engine::Routine Darts::SetUpPawn(Darter& darter, const Game::Player& seat, const Arena::PlayerData& data) {
    if (auto* label = data.scores.Get()) label->SetText("0");
    return SetUpDarter(engine::Ref<Darter>(&darter), seat.id, data.joystick);
}

engine::Routine Darts::SetUpDarter(engine::Ref<Darter> darter, std::string id, engine::Ref<UI::Joystick> joystick) {
    if (!darter) co_return;
    co_await darter->Init(std::move(id), std::move(joystick));
    // The darter may be gone by the time Init has finished, hence the second check of the
    // reference before loading the first dart.
    if (darter) darter->ActivateDart();
}

// Every score panel, also of the seats out, hides at once and comes back with the controls.
void Darts::ShowControlsAtPause(DartsPlayer& seat, bool pause) {
    if (pause) HideScoreLabel(seat);
    else ShowScoreLabel(seat, ControlsReturnDelay);
    // PassDart has already hidden the controls of a player who is out, and the end of a pause must
    // not bring them back.
    if (seat.dead || seat.BotActive()) return;
    if (pause) HideControls(seat);
    else ShowControls(seat, ControlsReturnDelay);
}

void Darts::UpdateSeat(DartsPlayer& seat, float dt) {
    if (seat.dead) return;
    if (DarterAI* bot = seat.Bot(); bot && bot->isActive) bot->OnUpdate(dt);
}

// Both the easing and the turn are per frame, at the game's 60 frames per second.
void Darts::MoveTrunk(float dt) {
    // Both times start at 0, so the first call skips this branch and draws a target. A call that
    // draws does not turn the trunk.
    if (_time < _targetTime) {
        _time += dt;
        // Closes a fixed share of the gap: with acceleration 0.1, speed 0 and target 2, the speed
        // becomes 0.2, then 0.38.
        _speed += (_targetSpeed - _speed) * std::clamp(trunk.acceleration, 0.f, 1.f);
        if (auto* t = trunkBody.Get()) t->Rotate(_speed);
        return;
    }
    _targetSpeed = engine::Random::Range(trunk.minSpeed, trunk.maxSpeed);
    _targetTime = engine::Random::Range(trunk.minTime, trunk.maxTime);
    _time = 0;
}

void Darts::PassDart(Players player, bool good) {
    DartsPlayer* seat = FindSeat(player);
    if (!seat) return;
    if (good) {
        // A dart that sticks after the end still counts on the label; the ranks stand.
        ++seat->score;
        if (auto* label = seat->data.scores.Get()) label->SetText(std::to_string(seat->score));
        if (Darter* darter = seat->Pawn()) darter->ActivateDart();
        return;
    }
    // A miss changes nothing once the match has ended or the seat is already out.
    if (State() == Arena::MatchState::Ended || seat->dead) return;
    seat->dead = true;
    if (DarterAI* bot = seat->Bot(); bot && bot->isActive) bot->isActive = false;
    else HideControls(*seat);
    AskVerdict();
}

bool Darts::GameEnded() {
    for (const auto& seat : _players)
        if (!seat.dead) return false;
    return true;
}

void Darts::SkipGame() {
    if (!CanEnd()) return;
    for (auto& seat : _players)
        if (!seat.dead) seat.score += engine::Random::Range(0, 5);
    EndGame(SkipEndDelay);
}

void Darts::EndGame(float delay) {
    if (!CanEnd()) return;
    _game.endGame = GameClock();
    for (auto& seat : _players) {
        HideScoreLabel(seat);
        if (!seat.BotActive()) HideControls(seat);
    }
    StopAtEnd();
    _game.Assign(
        _players, resultDescending, [this](const DartsPlayer& s) { return _game.FindPlayer(s.player); },
        [this](const DartsPlayer& s) { return SeatResult(s); });
    BeEnded();
    Level::EndGame(delay);
}

std::string Darts::SeatResult(const DartsPlayer& seat) {
    return General::Common::LocalizeExtension::GetLocalizedStringEx(resultText, "score", seat.score);
}

} // namespace Quorrel::Frolix::Games::Darts
