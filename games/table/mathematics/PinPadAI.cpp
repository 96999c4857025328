/*
 * Runs a bot seat as up to two countdowns followed by one press. RoundStarted arms the bot and
 * draws the times, OnUpdate lets time pass only in a started, unpaused game, and OnUpdateAI counts
 * down, presses and disarms. The difficulty is read from the settings at each draw, so a change
 * made mid-round counts from the next draw on.
 */
#include "games/table/mathematics/PinPadAI.h"

#include "core/SaveManager.h"
#include "engine/base/Random.h"
#include "games/table/mathematics/Mathematics.h"
#include "games/table/mathematics/PinPad.h"

namespace Quorrel::Frolix::Games::Mathematics {

Difficult PinPadAI::CurrentDifficult() { return General::Common::SaveManager::Settings().difficult; }

// The bound is inclusive: Easy's 4 covers draws 0..4, 5 in 100. The other 95 press at random, and
// with four buttons a quarter of those are right too: 5 + 23.75, about 29 in 100. Medium comes to
// about 51 and Hard to about 81.
int PinPadAI::CorrectThreshold(Difficult difficult) {
    switch (difficult) {
    case Difficult::Easy: return 4;
    case Difficult::Medium: return 34;
    case Difficult::Hard: return 74;
    }
    return -1;
}

void PinPadAI::OnUpdate(float deltaTime) {
    if (!isActive) return;
    auto* pad = pinPad.Get();
    auto* game = pad ? pad->Game() : nullptr;
    if (!game || game->GamePaused() || !game->GameStarted()) return;
    OnUpdateAI(deltaTime);
}

void PinPadAI::OnUpdateAI(float deltaTime) {
    if (!_active) return;
    if (_waitPlayer) {
        _waitPlayerTimer -= deltaTime;
        if (_waitPlayerTimer <= 0) {
            _waitPlayer = false;
            // The answer delay starts after the wait, so the two add up: a full wait on Medium
            // presses 5 + 4 = 9 s to 12.5 + 8 = 20.5 s after the answers.
            _timer = SetTimer();
        }
        return;
    }
    _timer -= deltaTime;
    if (_timer <= 0) {
        ClickAnswer();
        _active = false;
    }
}

void PinPadAI::RoundStarted(const std::string& correct) {
    _correct = correct;
    _active = true;
    _waitPlayer = SetWaiter();
    _timer = SetTimer();
    _waitPlayerTimer = SetWaitPlayerTimer();
}

bool PinPadAI::SetWaiter() const {
    // Medium waits on draws 36..99, 64 in 100, and Hard on 76..99, 24 in 100.
    switch (CurrentDifficult()) {
    case Difficult::Medium: return engine::Random::Range(0, 100) > 35;
    case Difficult::Hard: return engine::Random::Range(0, 100) > 75;
    case Difficult::Easy: break;
    }
    return true;
}

float PinPadAI::SetTimer() const {
    switch (CurrentDifficult()) {
    case Difficult::Easy: return engine::Random::Range(5.f, 10.f);
    case Difficult::Medium: return engine::Random::Range(4.f, 8.f);
    case Difficult::Hard: return engine::Random::Range(3.f, 6.f);
    }
    return engine::Random::Range(5.f, 10.f);
}

float PinPadAI::SetWaitPlayerTimer() const {
    switch (CurrentDifficult()) {
    case Difficult::Easy: return engine::Random::Range(5.f, 15.f);
    case Difficult::Medium: return engine::Random::Range(5.f, 12.5f);
    case Difficult::Hard: return engine::Random::Range(5.f, 10.f);
    }
    return engine::Random::Range(5.f, 10.f);
}

void PinPadAI::ClickAnswer() {
    auto* pad = pinPad.Get();
    if (!pad) return;
    const int r = engine::Random::Range(0, 100);
    if (r <= CorrectThreshold(CurrentDifficult())) pad->ClickButton(_correct);
    else pad->ClickButton();
}

void PinPadAI::StopWaiting() {
    // A bot already in its answer delay keeps its timer, since a new draw could push the press
    // back.
    if (!isActive || !_active || !_waitPlayer) return;
    _waitPlayer = false;
    _timer = SetTimer();
}

} // namespace Quorrel::Frolix::Games::Mathematics
