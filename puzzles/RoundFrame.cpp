/*
 * Plays the rounds of a dice board, with one Round coroutine for each round. Round takes the seats
 * in order: DiceTurn obtains a roll, ChooseMove settles the move and Move carries it out, while
 * hooks such as CanMove, IsBonusRoll and HasWon answer for the rules of the particular board. The
 * coroutine meets the screen through _roll and _state, which it waits on. A round ends in
 * EndPuzzle on a win, in NextRound on a board without minigames, or otherwise waiting in
 * State::NextRound. Since NextRound starts another coroutine, the one that called it must finish
 * right after.
 */
#include "puzzles/RoundFrame.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "core/audio/SoundOneShot.h"
#include "core/camera/CameraFollow.h"
#include "engine/base/Random.h"
#include "engine/core/Time.h"
#include "puzzles/ScreenPuzzle.h"
#include "ui/ScreenManager.h"

namespace Quorrel::Frolix::Puzzles {

using General::Common::GameManager;
using General::Common::SoundOneShot;
using General::Common::SoundType;
using UI::Screens::ScreenPuzzle;

namespace {
// Counts a running round routine for as long as it lives, however it ends; the count is shared,
// since a routine's frame may be freed after its board.
struct RunningCount {
    std::shared_ptr<int> count;
    explicit RunningCount(std::shared_ptr<int> c) : count(std::move(c)) { ++*count; }
    ~RunningCount() { --*count; }
};
} // namespace

std::vector<RoundFrame::Seat*> RoundFrame::Seats() {
    auto* puzzle = GetPuzzle();
    // Without a board state the list is empty, so loops over the seats do nothing.
    return puzzle ? puzzle->GetPlayers() : std::vector<Seat*>{};
}

void RoundFrame::StartPuzzle() {
    Map::StartPuzzle();
    if (auto* screens = UI::Screens::ScreenManager::Existing()) screens->Show("puzzle");
    if (auto* rig = Framework::CameraFollow::Existing()) rig->SetUseLocked(false);
    StartRound();
}

void RoundFrame::StartRound() {
    ++_routinesStarted;
    StartRoutine(Round());
}

void RoundFrame::NextRound() {
    Map::NextRound();
    ResetTurnTokens();
    StartRound();
}

void RoundFrame::ResetTurnTokens() {
    // While the board is being played, rank serves as the turn token and not as a standing;
    // RankSeats settles the standing at the end.
    for (auto* seat : Seats()) seat->rank = int(seat->player);
}

void RoundFrame::EndPuzzle() {
    Map::EndPuzzle();
    auto* puzzle = GetPuzzle();
    if (!puzzle) return;
    // Set before the rest, so that a pause or quit from here on no longer saves the board as
    // unfinished.
    puzzle->finished = true;
    RankSeats();
    if (auto* manager = GameManager::Existing()) manager->NextGame(false);
}

// While a move is being chosen the count runs at a tenth, so a player who dragged the view keeps
// it longer to look around.
void RoundFrame::Update() { TickCameraReturn(engine::Time::deltaTime(), _state == State::WaitMove); }

void RoundFrame::OnNoMove(Seat&) {
    // The upper bound is left out, as in Range(1, 7) for a die, so 76 to 99 pass: 24 times in 100.
    if (engine::Random::Range(0, 100) > 75) SoundOneShot::Play(SoundType::VoiceNo, engine::Random::Range(0.25f, 0.55f));
}

void RoundFrame::OnMoveRoll(Seat&, int roll) {
    // Only a 6 gets here, and then 86 to 99 pass: 14 times in 100.
    if (roll > 5 && engine::Random::Range(0, 100) > 85)
        SoundOneShot::Play(SoundType::VoiceCanStopMe, engine::Random::Range(0.25f, 0.75f));
}

// The default has nothing to choose and moves at once. Round waits for State::Moving afterwards,
// so an override has to bring that state about, or the turn never goes on.
engine::Routine RoundFrame::ChooseMove(Seat&, int) {
    SetMoving();
    co_return;
}

void RoundFrame::SaveUnfinished() {
    auto* manager = GameManager::Existing();
    auto* challenge = manager ? manager->GetChallenge() : nullptr;
    auto* puzzle = GetPuzzle();
    // Saves only the board that belongs to the current challenge, and only between its start and
    // its end.
    if (!challenge || !puzzle || puzzle != challenge->puzzle.get() || !puzzle->IsStarted() || puzzle->IsFinished()) return;
    if (auto* saves = General::Common::SaveManager::Existing()) saves->SavePuzzle(challenge);
}

void RoundFrame::OnApplicationPause(bool paused) {
    if (paused) SaveUnfinished();
}

void RoundFrame::OnApplicationQuit() { SaveUnfinished(); }

engine::Routine RoundFrame::DiceTurn(Seat& seat) {
    // Cleared first, because the wait at the end takes any value above 0 as this turn's roll.
    _roll = 0;
    auto* screen = Screen();
    auto* entry = screen ? (*screen)[seat.player] : nullptr;
    if (!entry) {
        // Without the screen the roll is drawn as the die would draw it.
        const int want = WantSide(seat);
        _roll = want > 0 ? std::min(want, 6) : engine::Random::Range(1, 7);
        co_await engine::NextFrame();
        co_return;
    }
    screen->SetDiceDefault(1);
    entry->WantSide = WantSide(seat);
    engine::Ref<RoundFrame> self(this);
    entry->OnDice = [self](int face) {
        // The die reports a face index of 0 to 5; the roll is 1 to 6.
        if (self) self->_roll = face + 1;
    };
    if (seat.ai) {
        co_await engine::Seconds(engine::Random::Range(aiDiceDelay.x, aiDiceDelay.y));
        // Looked up again, since the screen may have gone during the delay.
        if (auto* again = Screen()) again->OnDice(seat.player);
    }
    co_await engine::Until([this] { return _roll > 0; });
    co_await engine::NextFrame();
}

engine::Routine RoundFrame::Round() {
    RunningCount running(_routinesRunning);
    auto* puzzle = GetPuzzle();
    if (!puzzle) co_return;
    _activePlayerIndex = -1;
    co_await engine::Seconds(startPuzzleDelay);

    bool between = false;
    if (!puzzle->IsStarted()) {
        puzzle->nextRound = 1;
        between = true;
    } else {
        const auto seats = Seats();
        // A board resumed after its last seat has played has no turn left, so it stands between
        // two rounds.
        between = std::none_of(seats.begin(), seats.end(), [this](Seat* s) { return TakesTurn(*s); });
    }
    if (between) {
        if (puzzle->withOutMiniGames) {
            NextRound();
        } else {
            _state = State::NextRound;
            if (auto* screen = Screen()) screen->SetState(ScreenPuzzle::State::NextGame);
        }
        co_return;
    }

    if (auto* screen = Screen()) screen->SetState(ScreenPuzzle::State::PlayerDice);
    // nextRound grows only after the last seat, so a board saved in mid-round resumes with the
    // same round number.
    puzzle->currentRound = puzzle->nextRound;
    _bonusCount = 0;
    const auto seats = Seats();
    // The index is advanced by hand, so that a bonus roll can come back to the same seat.
    for (std::size_t i = 0; i < seats.size();) {
        Seat& seat = *seats[i];
        if (!TakesTurn(seat)) {
            ++i;
            continue;
        }
        // A seat that skips or has nothing to select only costs the delay; it gets no die and
        // EndTurn is not called for it.
        if (SkipsTurn(seat) || !SelectDefault(seat)) {
            co_await engine::Seconds(nextPlayerDelay);
        } else {
            _activePlayerIndex = int(seat.player);
            _state = State::WaitDice;
            if (auto* screen = Screen()) screen->ShowDice(seat.player, false, seat.ai);
            co_await DiceTurn(seat);
            // Copied, because _roll is shared with the die's callback and the value is needed
            // across the waits below.
            const int roll = _roll;
            co_await engine::Seconds(afterDiceDelay);
            if (!CanMove(seat, roll)) {
                OnNoMove(seat);
                co_await engine::Seconds(nextPlayerDelay);
                if (auto* screen = Screen()) screen->HideDice(seat.player, false);
                // The seat keeps its turn token: a board saved now replays its turn on resume.
                _bonusCount = 0;
                co_await engine::Seconds(nextPlayerDelay);
            } else {
                _state = State::WaitMove;
                _activePlayerSteps = roll;
                // Asked before Move, so the answer rests on the seat as it stood when it rolled.
                const bool bonus = IsBonusRoll(seat, roll);
                OnMoveRoll(seat, roll);
                co_await ChooseMove(seat, roll);
                co_await engine::Until([this] { return _state == State::Moving; });
                ClearSelection();
                if (auto* screen = Screen()) screen->HideDice(seat.player, false);
                co_await Move(seat, roll);
                co_await engine::NextFrame();
                // The count limits bonus rolls in a row, and a seat that has just won falls
                // through to the win test below instead of rolling again.
                if (bonus && _bonusCount < MaxBonusRolls && !HasWon(seat)) {
                    ++_bonusCount;
                    co_await engine::Seconds(nextPlayerDelay);
                    continue;  // the same seat rolls again
                }
                EndTurn(seat);
                _bonusCount = 0;
                co_await engine::Seconds(nextPlayerDelay);
            }
        }
        if (HasWon(seat)) {
            _activePlayerIndex = -1;
            EndPuzzle();
            // Leaves the remaining seats without a turn and nextRound as it is.
            co_return;
        }
        ++i;
    }
    _activePlayerIndex = -1;
    ++puzzle->nextRound;
    if (puzzle->withOutMiniGames) {
        NextRound();
    } else {
        _state = State::NextRound;
        OnRoundsDone();
        if (auto* screen = Screen()) screen->SetState(ScreenPuzzle::State::NextGame);
    }
}

} // namespace Quorrel::Frolix::Puzzles
