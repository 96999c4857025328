/*
 * Runs a turn-based table game as a loop: Logic starts TurnRoutine, which waits, passes the turn,
 * then either ends so that Touch can take a person's tap, or picks a bot's move and gives it to
 * BotTap. The loop goes on when the applied move calls AfterMove or Logic. _current is the seat on
 * turn, -1 before the first pass, and _logicActive marks a bot's move from its choice to its tap.
 * Start subscribes to the panel and builds the board before the seats; OnDestroy undoes the
 * subscription and the hand's pause.
 */
#include "games/table/TurnTable.h"

#include <string>

#include "core/DataManager.h"
#include "core/SaveManager.h"
#include "core/utils/LocalizeExtension.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "ui/Screen.h"
#include "ui/game/Hand.h"

namespace Quorrel::Frolix::Games {

using UI::Screens::Screen;

namespace {
// Stands in for the hand's move and press when no hand is on screen (a bare level in a test).
constexpr float kTapWithoutHand = 0.35f;
} // namespace

int TurnTable::Difficulty() { return static_cast<int>(General::Common::SaveManager::Settings().difficult); }

bool TurnTable::IsBot(int index) const {
    if (index < 0 || index >= int(_game.players.size())) return false;
    return _game.players[std::size_t(index)].ai;
}

void TurnTable::Start() {
    Level::Start();
    // A level that is not the current instance stops here, without a subscription, board or seats.
    if (Instance() != this) return;
    if (auto* screen = GetScreenGame()) _panel = screen->Panel();
    if (auto* panel = _panel.Get()) {
        // The handler tests a Ref rather than holding a bare this, so a click that outlives the
        // level does nothing.
        engine::Ref<TurnTable> self(this);
        _touchSub = panel->OnTouchClick.Subscribe([self](engine::Vec2 point) {
            if (self) self->Touch(point);
        });
    }
    BuildBoard();
    CreateGame();
}

void TurnTable::OnDestroy() {
    if (auto* panel = _panel.Get()) panel->OnTouchClick.Unsubscribe(_touchSub);
    _touchSub = 0;
    // A level left from its pause menu must not leave the shared hand frozen for the next one;
    // its own taps are dropped by their owner check.
    PauseHand(false);
    Level::OnDestroy();
}

void TurnTable::CreateGame() {
    Level::CreateGame();
    // Not ready until the loop below has finished; clearing the seats lets a repeated call start
    // from an empty list.
    _isReady = false;
    _players.clear();
    auto* screen = GetScreenGame();
    const auto* data = General::Common::DataManager::Existing();
    const auto* characters = data ? data->GetCharacters() : nullptr;
    for (const auto& p : _game.players) {
        auto seat = MakeSeat();
        seat->player = p.player;
        if (screen) {
            // The seat records follow the screen's widgets; a colour without one plays no turn.
            auto* widgets = screen->DataOf(p.player);
            if (!widgets) continue;
            seat->data = *widgets;
            if (auto* flag = seat->data.flag.Get()) {
                flag->SetCount(0);
                if (characters) flag->SetFace(characters->GetIcon(p.id));
            }
        } else {
            seat->data.player = p.player;
        }
        _players.push_back(std::move(seat));
    }
    _isReady = true;
}

void TurnTable::StartGame() {
    Level::StartGame();
    PanelOn();
    Logic(false);
}

void TurnTable::PanelOn() {
    if (auto* panel = _panel.Get()) panel->SetFullRect();
}

// A pending bot move is busy under each measure. With DelayCount and a TapDelay() of 0.5, a
// _delayCount of 0.3 is busy and 0.5 is free again.
bool TurnTable::GameMatching() const {
    switch (_busy) {
    case Busy::MatchCount: return _matchCount > 0 || _logicActive;
    case Busy::DelayCount: return _delayCount < TapDelay() || _logicActive;
    case Busy::LogicOnly: return _logicActive;
    }
    return _logicActive;
}

void TurnTable::Logic(bool keepTurn) {
    // A routine still waiting would pass the turn a second time, so it is stopped before its
    // successor starts.
    _logic.Stop();
    _logic = StartRoutine(TurnRoutine(keepTurn));
}

engine::Routine TurnTable::TurnRoutine(bool keepTurn) {
    switch (_turnWait) {
    case TurnWait::TapDelay:
        // Restarts the delay that GameMatching reads. Paused frames add nothing, and a full count
        // still waits for the game to run.
        _delayCount = 0;
        while (_delayCount < TapDelay() || _gamePaused || !_gameStarted) {
            co_await engine::NextFrame();
            if (!_gamePaused) _delayCount += engine::Time::deltaTime();
        }
        break;
    case TurnWait::WhilePaused:
        while (_gamePaused || !_gameStarted) co_await engine::NextFrame();
        break;
    case TurnWait::None: break;
    }

    if (!TurnBegins()) co_return;
    // A bonus turn needs a seat to stay with: while _current is -1, even keepTurn passes to the
    // first seat.
    if (!keepTurn || !ValidSeat(_current)) {
        PassTurn();
        TurnPassed();
    }
    // For a person the routine is done here; the next step comes from Touch.
    if (!ValidSeat(_current) || !IsBot(_current)) co_return;

    // Set before the choice and held through the delay, so GameMatching stays true until the tap
    // lands or no move is found.
    _logicActive = true;
    std::optional<BotMove> move = ChooseBotMove();
    if (!move) {
        _logicActive = false;
        co_return;
    }
    float timer = 0;
    // The move is already chosen, so the board must stay as it is during this wait. Pausing stops
    // the timer.
    while (timer < AiDelay() || _gamePaused || !_gameStarted) {
        co_await engine::NextFrame();
        if (!_gamePaused) timer += engine::Time::deltaTime();
    }
    BotTap(std::move(*move));
}

// Steps round the table to the next seat in play: with three seats and _current at 2, the next
// index is 0. The loop takes at most n steps, so if every seat is out it ends back on the seat it
// left instead of running forever.
void TurnTable::PassTurn() {
    const int n = SeatCount();
    if (n == 0) return;
    if (_current != -1) HideFlag(_current);
    for (int step = 0; step < n; ++step) {
        _current = _current + 1 >= n ? 0 : _current + 1;
        if (SeatInPlay(_current)) break;
    }
    ShowFlag(_current);
}

void TurnTable::BotTap(BotMove move) {
    engine::Ref<TurnTable> self(this);
    // The level may be gone or ended by the press: then the move is dropped.
    auto press = [self, apply = std::move(move.apply)] {
        if (!self || self->IsEnded()) return;
        // Cleared before the move: a move that starts the next turn at once may set it again.
        self->_logicActive = false;
        ++self->_botTaps;
        if (apply) apply();
    };
    // Only apply was moved out above, so move.point is still good for the hand.
    const Players colour = ValidSeat(_current) ? SeatAt(_current).player : Players::Blue;
    if (auto* hand = UI::Hand::Existing()) {
        hand->PlayerClick(move.point, colour, std::move(press), &gameObject());
        return;
    }
    StartRoutine(WaitDelay(kTapWithoutHand, std::move(press)));
}

void TurnTable::Touch(engine::Vec2 point) {
    // The index must fit both lists, since IsBot reads the game's players and SeatAt the seat
    // records.
    if (_current < 0 || _current >= int(_game.players.size()) || !ValidSeat(_current)) return;
    if (!_gameStarted || GameMatching() || IsBot(_current)) return;
    ++_acceptedTouches;
    TouchAccepted(point);
}

void TurnTable::TouchAccepted(engine::Vec2 point) {
    if (auto* collider = engine::Physics2D::OverlapPoint(point)) TouchObject(collider->gameObject());
}

void TurnTable::AfterMove() {
    if (GameEnded()) EndGame(1);
    else Logic(false);
}

// Acts only on a change, so a level that never paused the hand does not release it in OnDestroy.
void TurnTable::PauseHand(bool pause) {
    if (pause == _handPaused) return;
    _handPaused = pause;
    if (auto* hand = UI::Hand::Existing()) hand->Pause(pause);
}

void TurnTable::PauseGame(bool pause) {
    Level::PauseGame(pause);
    // Before the start the panel stays as it is; StartGame turns it on.
    if (!pause && !_gameStarted) {
        // Nothing of play to restore, but a hand this level froze must move again.
        PauseHand(false);
        return;
    }
    PauseHand(pause);
    auto* panel = _panel.Get();
    if (pause) {
        if (panel) panel->SetDisabled();
        if (ValidSeat(_current)) HideFlag(_current);
    } else {
        PanelOn();
        if (ValidSeat(_current)) ShowFlag(_current);
    }
}

void TurnTable::EndGame(float delay) {
    if (!CanEnd()) return;
    if (auto* panel = _panel.Get()) panel->SetDisabled();
    // The end time and the ranking are filled in before the base class ends the level.
    _game.endGame = GameClock();
    if (ValidSeat(_current)) HideFlag(_current);
    _game.Assign(
        _players, resultDescending, [this](const TurnTableSeat& s) { return _game.FindPlayer(s.player); },
        [this](const TurnTableSeat& s) {
            const int value = ResultValue(s);
            if (resultText.IsEmpty()) return std::to_string(value);
            return General::Common::LocalizeExtension::GetLocalizedStringEx(resultText, "score", value);
        });
    Level::EndGame(delay);
}

void TurnTable::ShowFlag(int index) {
    // An index of -1, before any turn, is ignored, as is a seat without a flag object.
    if (!ValidSeat(index)) return;
    auto& transition = SeatAt(index).data.flagTransition;
    if (transition.go) Screen::TransitionShow(transition);
}

void TurnTable::HideFlag(int index) {
    if (!ValidSeat(index)) return;
    auto& transition = SeatAt(index).data.flagTransition;
    if (transition.go) Screen::TransitionHide(transition);
}

void TurnTable::SetFlagCount(int index, int count) {
    if (!ValidSeat(index)) return;
    if (auto* flag = SeatAt(index).data.flag.Get()) flag->SetCount(count);
}

} // namespace Quorrel::Frolix::Games
