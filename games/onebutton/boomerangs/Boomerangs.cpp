/*
 * Runs a timed match in which worms cross in lines and each hit on one scores for a seat. Seat
 * positions are worked out first, because the throwers' setup and the worm lines, which enter
 * beyond the outermost seat, both depend on them. The first play sets the clock and sends one worm
 * per line; after that each running tick counts the time down and decides when a line gets its
 * next worm. The finish flag hands the line work over to the always-running update, so motion goes
 * on without the clock. Worms call back to add points and to borrow hit effects.
 */
#include "games/onebutton/boomerangs/Boomerangs.h"

#include <algorithm>

#include "core/utils/LocalizeExtension.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Quorrel::Frolix::Games::Boomerangs {

using General::Common::MakeFromTemplate;
using General::Common::Pool;

void Boomerangs::BuildPools() {
    _ballDestroyEffects = Pool<BallDestroyEffect>(MakeFromTemplate<BallDestroyEffect>(ballDestroyEffectPrefab, poolParent));
}

void Boomerangs::BuildArena() {
    if (timerAudioSource && !timerClip.empty()) StartRoutine(LoadTick());
}

engine::Routine Boomerangs::LoadTick() {
    auto load = engine::LoadAudioClip(timerClip);
    co_await load;
    // The source is fetched again after the wait, since it may be gone by then. If loading fails
    // no clip is set here, and the clip check in TimerControl skips the tick.
    if (auto* source = timerAudioSource.Get(); source && !load->failed() && load->result) {
        source->SetClip(*load->result);
        source->SetLoop(true);
    }
}

void Boomerangs::BeforeSeats() {
    _wormsFirstSpawned = false;
    _gameFinished = false;
    std::vector<General::Enums::Players> colours;
    for (const auto& p : _game.players) colours.push_back(p.player);
    _positions.clear();
    for (const auto& seat : PlayerPositions(colours, stepLineWidth, playerPositionY, _halfTotalWidth))
        _positions[seat.player] = seat.position;
}

engine::Routine Boomerangs::SetUpPawn(Boomerang& thrower, const Game::Player& seat, const Arena::PlayerData& data) {
    if (auto* label = data.scores.Get()) label->SetText("0");
    return thrower.Init(seat.id, data.joystick, _positions[seat.player], seat.ai);
}

void Boomerangs::AfterSeats() {
    // Sized by the number of seats, so it has to wait until they exist: 4 seats and a count of 5
    // ask for 20 effects.
    _ballDestroyEffects.Fill(ballDestroyEffectCount * int(_players.size()));
    GenerateWorms(_halfTotalWidth);
    for (auto& dial : timers)
        if (auto* d = dial.Get()) d->SetTime(0);
}

void Boomerangs::GenerateWorms(float halfTotalWidth) {
    const int first = engine::Random::Range(0, 2);
    _lines.clear();
    for (const auto& start : LineStarts(first, linePositions, stepLineWidth, halfTotalWidth)) {
        LineData line;
        line.Direction = start.direction;
        line.PositionX = start.x;
        line.PositionY = start.y;
        // Without a prefab the line stays empty, and LinesControl then spawns nothing on it.
        for (int i = 0; i < 2 && wormPrefab; ++i) {
            engine::GameObject* go = wormPrefab(poolParent.Get());
            if (auto* worm = go ? go->GetComponent<Worm>() : nullptr) line.Worms.emplace_back(worm);
        }
        _lines.push_back(std::move(line));
    }
    for (auto& line : _lines)
        for (auto& worm : line.Worms)
            if (worm) worm->Init(*this, line, wormMoveSpeedRange);
}

void Boomerangs::ShowControlsAtPause(BoomerangsPlayer& seat, bool pause) {
    if (pause) HideScoreLabel(seat);
    else ShowScoreLabel(seat, ControlsReturnDelay);
    if (seat.BotActive()) return;
    if (pause) HideControls(seat);
    else ShowControls(seat, ControlsReturnDelay);
}

void Boomerangs::OnFirstPlay() {
    // Until this first play _time is the largest float, which keeps GameEnded false.
    _time = gameTime;
    FirstSpawn();
}

void Boomerangs::FirstSpawn() {
    if (_wormsFirstSpawned) return;
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        auto& line = _lines[i];
        for (auto& worm : line.Worms)
            if (worm && !worm->IsActive()) {
                // Line i starts i seconds late, so the fourth waits 3 seconds. One worm goes out
                // per line; its partner is left for LinesControl, whose first look is held back by
                // the same i seconds.
                worm->Spawn(float(i));
                break;
            }
        line.NextControlTimer = float(i);
    }
    _wormsFirstSpawned = true;
}

// Play runs: the base's tick calls this and then every thrower's frame work.
void Boomerangs::UpdateRunning(float dt) {
    TimerControl(dt);
    LinesControl(dt);
}

// After the end the worms crawl on and the boomerangs come back, though no longer in a pause.
void Boomerangs::UpdateAlways(float dt) {
    // Until the finish UpdateRunning moves the lines; stepping them here as well would move the
    // worms twice.
    if (!_gameFinished || _gamePaused) return;
    LinesControl(dt);
    for (auto& seat : _players)
        if (auto* thrower = seat.Thrower()) thrower->OnUpdate(dt);
}

void Boomerangs::FixedUpdate() {
    ArenaLevel::FixedUpdate();
    if (!_gameFinished || _gamePaused) return;
    const float dt = engine::Time::fixedDeltaTime();
    for (auto& seat : _players)
        if (auto* thrower = seat.Thrower()) thrower->MoveControl(dt);
}

void Boomerangs::TimerControl(float deltaTime) {
    if (_gameFinished) return;
    _time -= deltaTime;
    // Half rounds to even: 5.5 still counts as 6, so the tick starts just below it, while 0.5
    // already counts as 0 and ends the game.
    const int n = RoundHalfEven(_time);
    // Dials and tick are touched only when the whole second changes. A tick whose clip was not
    // loaded in time gets another chance at the next second.
    if (n != _timeInt) {
        _timeInt = n;
        if (auto* tick = timerAudioSource.Get(); tick && n <= 5 && !tick->isPlaying() && tick->clip()) tick->Play();
        // The small addend keeps a gameTime of 0 from dividing by zero. With 15 of 60 seconds left
        // the dials get about 0.75.
        const float gone = std::clamp(1 - _time / (gameTime + 0.001f), 0.f, 1.f);
        for (auto& dial : timers)
            if (auto* d = dial.Get()) d->SetTime(gone);
    }
    if (n <= 0) EndGame(0.5f);
}

void Boomerangs::LinesControl(float deltaTime) {
    if (!_wormsFirstSpawned) return;
    for (auto& line : _lines) {
        for (auto& worm : line.Worms)
            if (worm) {
                worm->MoveBody(deltaTime);
                worm->ShakeParts(deltaTime);
            }
        line.NextControlTimer -= deltaTime;
        if (line.NextControlTimer > 0) continue;
        int active = 0;
        Worm* crawler = nullptr;
        Worm* idle = nullptr;
        for (auto& worm : line.Worms) {
            if (!worm) continue;
            if (worm->IsActive()) {
                ++active;
                crawler = worm.Get();
            } else if (!idle) {
                idle = worm.Get();
            }
        }
        // Drawn on each look, even when no worm is spawned, so moving this into the branches would
        // change the sequence of random numbers.
        const float delay = engine::Random::Range(wormRespawnTimeRange.x, wormRespawnTimeRange.y);
        if (active == 0) {
            if (!line.Worms.empty() && line.Worms.front()) line.Worms.front()->Spawn(delay);
        } else if (active == 1) {
            // A Left line enters at positive x, so its worm is past the middle once its position
            // drops below 0; a Right line mirrors this.
            const bool crossed = line.Direction == LineDirection::Left ? crawler->Position() < 0 : crawler->Position() > 0;
            if (crossed && idle) idle->Spawn(delay);
        } else {
            line.NextControlTimer = engine::Random::Range(0.1f, 0.25f);
        }
    }
}

void Boomerangs::WormDestroy(General::Enums::Players player) {
    BoomerangsPlayer* seat = FindSeat(player);
    if (!seat) return;
    ++seat->score;
    if (auto* label = seat->data.scores.Get()) label->SetText(std::to_string(seat->score));
}

void Boomerangs::StopTick() {
    if (auto* tick = timerAudioSource.Get()) tick->Stop();
}

void Boomerangs::StopAtEnd() {
    StopTick();
    // From here TimerControl stops counting, and UpdateAlways and FixedUpdate start driving the
    // worms and throwers.
    _gameFinished = true;
}

std::string Boomerangs::SeatResult(const BoomerangsPlayer& seat) {
    return General::Common::LocalizeExtension::GetLocalizedStringEx(scoreText, "score", seat.score);
}

} // namespace Quorrel::Frolix::Games::Boomerangs
