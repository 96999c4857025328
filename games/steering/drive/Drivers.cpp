/*
 * Runs a race from the shuffled start poses to the final ranking. BeforeSeats prepares the poses
 * and counters that SetUpPawn then uses up seat by seat, so it has to come first. During play the
 * cars and bots are ticked per seat, while labels and finishes are handled in UpdatePlayersInfo,
 * which runs only in frames where the update flag is set. A seat's finished flag stops its ticks,
 * and its time feeds the ranking, so both are filled in before EndGame, either by a real finish or
 * by SkipGame.
 */
#include "games/steering/drive/Drivers.h"

#include <string>

#include "core/camera/CameraVelocityFollow.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/LayerMask.h"

namespace Quorrel::Frolix::Games::Drive {

using Framework::CameraVelocityFollow;

// ---- set-up ---------------------------------------------------------------------------------

bool Drivers::CheckTrack() {
    bool fit = true;
    if (checkpoints.empty()) {
        engine::Log::Errorf("{}: the track has no checkpoint; no car could finish", id);
        fit = false;
    }
    if (aIWaypoints.items.empty()) {
        engine::Log::Errorf("{}: the track has no waypoint; the bots would stand", id);
        fit = false;
    }
    return fit;
}

void Drivers::BuildArena() {
    for (const auto& [a, b] : separateLayers) {
        const int la = engine::LayerMask::NameToLayer(a), lb = engine::LayerMask::NameToLayer(b);
        // A pair with an unknown layer name is skipped. The scoped objects are stored in the level
        // because a local one would be destroyed at the end of this loop step.
        if (la >= 0 && lb >= 0) _layers.push_back(std::make_unique<engine::ScopedLayerCollision>(la, lb, true));
    }
    // A race without checkpoints could never end; one without waypoints only stands its bots.
    if (!CheckTrack() && checkpoints.empty()) FailSetUp("no checkpoint on the track");
}

std::vector<Drivers::Pose> Drivers::StartPoses(int seats) const {
    std::vector<Pose> poses;
    for (const auto& point : spawnPoints)
        if (auto* t = point.Get()) poses.push_back({t->position(), t->rotationZ()});
    if (int(poses.size()) < seats)
        engine::Log::Errorf("{}: {} start poses for {} seats; the extra seats share them", id, poses.size(), seats);
    // Guards the modulo below against division by zero; SetUpPawn then leaves the cars where they
    // stand.
    if (poses.empty()) return poses;
    std::vector<Pose> chosen;
    // Three poses for four seats give 0, 1, 2, 0. With more poses than seats only the first ones
    // in the list are used, and the shuffle merely decides which seat gets which.
    for (int i = 0; i < seats; ++i) chosen.push_back(poses[std::size_t(i) % poses.size()]);
    Shuffle(chosen);
    return chosen;
}

void Drivers::BeforeSeats() {
    _startPoses = StartPoses(int(_game.players.size()));
    _startIndex = 0;
    _currentFinisherRank = 1;
    _wantUpdatePlayerInfos = true;
    if (auto* rig = CameraVelocityFollow::Existing()) rig->Clear();
}

void Drivers::SetUpBot(DriverAI& bot, const Game::Player& seat) {
    bot.isActive = seat.ai;
    if (bot.isActive) bot.Init(this);
}

engine::Routine Drivers::SetUpPawn(Driver& car, const Game::Player& seat, const Arena::PlayerData& data) {
    if (auto* label = data.scores.Get()) label->SetText("0");
    Pose pose{car.Body()->position(), car.Body()->rotationZ()};
    if (!_startPoses.empty()) pose = _startPoses[_startIndex++ % _startPoses.size()];
    return SetUpCar(engine::Ref<Drivers>(this), engine::Ref<Driver>(&car), seat.id, !seat.ai, data.joystick, pose);
}

// Static, with its arguments taken by value, so the coroutine owns copies of them and does not
// lean on the caller's references after it suspends.
engine::Routine Drivers::SetUpCar(engine::Ref<Drivers> self, engine::Ref<Driver> car, std::string id, bool person,
                                  engine::Ref<UI::Joystick> joystick, Pose pose) {
    co_await car->Init(std::move(id), std::move(joystick), self.Get(), pose.position, pose.rotation);
    // The level or the car may have been destroyed during the wait, so both are checked again
    // before use. Bots are not followed by the camera.
    if (!self || !car || !person) co_return;
    if (auto* rig = CameraVelocityFollow::Existing()) rig->AddTarget(car->Body(), car->RigidBody());
}

// ---- frames ---------------------------------------------------------------------------------

void Drivers::UpdateRunning(float) {
    if (!_wantUpdatePlayerInfos) return;
    // Cleared before the update, so that a request made while it runs is kept for the next frame.
    _wantUpdatePlayerInfos = false;
    UpdatePlayersInfo();
}

void Drivers::UpdateSeat(DrivePlayer& seat, float dt) {
    if (seat.finished) return;
    if (Driver* car = seat.Pawn()) car->OnUpdate(dt);
    // The bot comes after its car, so its throttle and steering are written once the car's own
    // update for this frame is done.
    if (DriverAI* bot = seat.Bot(); bot && bot->isActive) bot->OnUpdate(dt);
}

void Drivers::StepSeatPhysics(DrivePlayer& seat, float dt) {
    if (seat.finished) return;
    if (Driver* car = seat.Pawn()) car->OnFixedUpdate(dt);
}

void Drivers::SetLabel(DrivePlayer& seat, int laps) {
    if (auto* label = seat.data.scores.Get()) label->SetText(std::to_string(laps));
}

void Drivers::UpdatePlayersInfo() {
    if (State() == Arena::MatchState::Ended) return;
    for (auto& seat : _players) {
        Driver* car = seat.Pawn();
        if (!car) continue;
        // Written before the finished check, so that the label also shows the lap that completes
        // the race.
        SetLabel(seat, car->CurrentLap());
        // The rank offered grows with each finisher. Two cars that finish in the same pass are
        // offered, say, 1 and 2 in seat order, although both get the same time.
        if (seat.finished || !car->HasJustFinished(_currentFinisherRank)) continue;
        if (!seat.BotActive()) {
            HideControls(seat);
            if (auto* rig = CameraVelocityFollow::Existing()) rig->RemoveTarget(car->Body());
        }
        seat.finished = true;
        seat.time = _timer;
        car->Finish();
        ++_currentFinisherRank;
    }
    bool allPlaced = true;
    for (const auto& seat : _players) allPlaced = allPlaced && seat.Pawn() && seat.Pawn()->FinalRank() != 0;
    if (allPlaced && GameEnded()) {
        EndGame(EndDelay);
        return;
    }
    if (CanSkip())
        if (auto* screen = Screen()) screen->ShowSkip();
}

// ---- rules ----------------------------------------------------------------------------------

bool Drivers::GameEnded() { return _gameStarted && SeatsUnfinished() == 0; }

// One seat left among several, or only bots left to finish.
bool Drivers::CanSkip() {
    // With four seats and three finished, one is left and the skip is open even if that one is a
    // person. Otherwise a single unfinished person closes it, while a finished person with three
    // bots still racing opens it.
    const int left = SeatsUnfinished();
    if (_players.size() >= 2 && left < 2) return true;
    bool anyBot = false;
    for (const auto& seat : _players) {
        if (seat.finished) continue;
        if (!seat.BotActive()) return false;
        anyBot = true;
    }
    return anyBot;
}

// The unfinished seats get a time past the current one; their cars keep no place.
void Drivers::SkipGame() {
    if (!CanEnd()) return;
    for (auto& seat : _players) {
        if (seat.finished) continue;
        // With the timer at 80 s the seat gets a time between 85 and 140 s, which places it behind
        // those who really finished.
        seat.time = _timer + engine::Random::Range(SkipMin, SkipMax);
        // The end hides only the controls of seats still racing; a person skipped is done.
        if (!seat.BotActive()) HideControls(seat);
        seat.finished = true;
        if (Driver* car = seat.Pawn()) car->Finish();
    }
    EndGame(SkipEndDelay);
}

// Ranks by time, the smallest first; the bots are left on, as the end stops every tick.
void Drivers::EndGame(float delay) {
    if (!CanEnd()) return;
    _game.endGame = GameClock();
    for (auto& seat : _players) {
        if (!seat.finished && !seat.BotActive()) HideControls(seat);
        HideScoreLabel(seat);
    }
    AssignRanks();
    BeEnded();
    Level::EndGame(delay);
}

void Drivers::ShowControlsAtPause(DrivePlayer& seat, bool pause) {
    // A person who has already finished has no controls to bring back, so resuming returns only
    // the score label to that seat.
    const bool controls = !seat.finished && !seat.BotActive();
    if (pause) {
        HideScoreLabel(seat);
        if (controls) HideControls(seat);
    } else {
        ShowScoreLabel(seat, ControlsReturnDelay);
        if (controls) ShowControls(seat, ControlsReturnDelay);
    }
}

} // namespace Quorrel::Frolix::Games::Drive
