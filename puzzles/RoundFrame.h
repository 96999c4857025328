#pragma once
// The round pattern every board plays: one routine per round, in which each seat with a turn
// token (rank other than -1) rolls the shared die and makes at most one move, a six earning up
// to two bonus rolls. Between rounds a board without minigames goes straight to the next round,
// one with minigames shows Play. A board states only its differences through the hooks, whose
// defaults give the plain pattern.
#include <memory>
#include <vector>

#include "core/Puzzle.h"
#include "engine/base/Types.h"
#include "engine/core/Routine.h"
#include "puzzles/Map.h"

namespace Quorrel::Frolix::Puzzles {

class RoundFrame : public Map {
public:
    using Seat = General::Common::Puzzle::Player;
    enum class State : int { NextRound = 0, WaitDice = 1, WaitMove = 2, Moving = 3 };

    // A six followed by sixes: at most this many extra rolls in a row.
    static constexpr int MaxBonusRolls = 2;

    // Designer-set.
    float startPuzzleDelay = 0.5f;
    float nextPlayerDelay = 0.25f;
    float afterDiceDelay = 0.25f;
    float cameraDelay = 1.5f;
    engine::Vec2 aiDiceDelay{0.25f, 1.25f};

    State GetState() const { return _state; }
    // The move phase is over: a person tapped a move, or the bot chose one.
    void SetMoving() { _state = State::Moving; }
    int ActivePlayerIndex() const { return _activePlayerIndex; }
    int ActivePlayerSteps() const { return _activePlayerSteps; }
    // Round routines started, and those running now (never more than one).
    int RoundRoutinesStarted() const { return _routinesStarted; }
    int RoundRoutinesRunning() const { return *_routinesRunning; }

    // Shows the board screen, frees the camera and begins the round routine.
    void StartPuzzle() override;
    // The base part, new turn tokens, a fresh round routine.
    void NextRound() override;
    // The base part, finished, the final ranks, the podium.
    void EndPuzzle() override;
    void Update() override;
    void OnStartDragMap() override { BeginCameraDrag(); }
    void OnDragMap(engine::Vec2 drag) override { CameraDrag(drag); }
    void OnEndDragMap() override { EndCameraDrag(); }
    // A started, unfinished board is kept when the app goes to the background or closes.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

protected:
    // The seats in turn order (the board state's list).
    virtual std::vector<Seat*> Seats();
    // Whether the seat takes a turn this round (default: it holds its turn token).
    virtual bool TakesTurn(const Seat& seat) const { return seat.rank != -1; }
    // A seat that sits this turn out (it still passes the win check).
    virtual bool SkipsTurn(Seat& /*seat*/) { return false; }
    // Selects the seat's default piece; false when it has none (no roll then).
    virtual bool SelectDefault(Seat& /*seat*/) { return true; }
    // The face the roll must show, 1-6; -1 for a fair roll.
    virtual int WantSide(Seat& /*seat*/) { return -1; }
    virtual bool CanMove(Seat& seat, int roll) = 0;
    // The move phase: selection, camera, the bot's choice; returns once the state is Moving.
    // Default: moves at once.
    virtual engine::Routine ChooseMove(Seat& seat, int roll);
    virtual engine::Routine Move(Seat& seat, int roll) = 0;
    // A roll that earns another (default: a six).
    virtual bool IsBonusRoll(const Seat& /*seat*/, int roll) const { return roll > 5; }
    virtual bool HasWon(const Seat& seat) const = 0;
    // The turn token spent after a move (a board that sets it in the walk overrides).
    virtual void EndTurn(Seat& seat) { seat.rank = -1; }
    // A roll that moves, before the move is chosen (default: a six cheers now and then).
    virtual void OnMoveRoll(Seat& seat, int roll);
    // A roll without a move (default: the seat grumbles now and then).
    virtual void OnNoMove(Seat& seat);
    // Every seat's turn token for a new round without minigames (default: its colour index).
    virtual void ResetTurnTokens();
    // The final ranks and win flags.
    virtual void RankSeats() = 0;
    // A round with minigames is over, before Play shows (camera on the pieces).
    virtual void OnRoundsDone() {}
    // Hides the move marks once the move is chosen.
    virtual void ClearSelection() {}

    int _bonusCount = 0;

private:
    engine::Routine Round();
    engine::Routine DiceTurn(Seat& seat);
    void StartRound();
    void SaveUnfinished();

    State _state = State::NextRound;
    int _activePlayerIndex = -1;
    int _activePlayerSteps = 0;
    int _roll = 0;
    int _routinesStarted = 0;
    std::shared_ptr<int> _routinesRunning = std::make_shared<int>(0);
};

} // namespace Quorrel::Frolix::Puzzles
