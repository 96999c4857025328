#pragma once
// The Island board: one walker per seat racing along a numbered track. A turn is one fair roll
// and an automatic walk; the point it ends on may send the walker on (Continue), make it walk
// the roll again (Repeat), make its seat miss the next round (Stop) or end the board (Finish).
// No piece to choose and no tap on the board: people press their die, bots after a delay.
#include <vector>

#include "core/Puzzle.h"
#include "engine/core/Behaviour.h"
#include "puzzles/BoardWalker.h"
#include "puzzles/RoundFrame.h"
#include "puzzles/island/IslandTrack.h"

namespace Quorrel::Frolix::Puzzles::Island {

using Islander = BoardWalker;

// A point of the track; the walkers standing on it share its slots.
class Point : public engine::Behaviour {
public:
    using Type = PointType;

    // Designer-set.
    engine::Ref<engine::Transform> body;  // its local x scale sets the slots' radius
    float direction = 0;                  // facing of the walkers that stop here, degrees
    Type type = Type::Simple;
    int number = 0;
    int continueNumber = -1;

    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    // The walker joins (once per colour); the others step to their new slots. Its own slot.
    engine::Vec2 AddIslander(Islander& islander, bool instant);
    void RemoveIslander(Islander& islander, bool instant);
    std::vector<engine::Vec2> Points(int count) const;
    int Count() const { return int(_islanders.size()); }

private:
    void Arrange(bool instant, const Islander* skip);
    std::vector<engine::Ref<Islander>> _islanders;
};

class Island : public RoundFrame {
public:
    using PuzzleClassic = General::Common::PuzzleClassic;

    // Designer-set.
    float winDelay = 3;
    std::vector<engine::Ref<Islander>> islanders;
    std::vector<engine::Ref<Point>> points;

    General::Common::Puzzle* GetPuzzle() override { return _puzzle; }
    void Start() override;
    engine::Routine CreatePuzzle() override;
    void SkipMove() override;
    void Update() override;
    void FixedUpdate() override;

    Point* PointOf(int number) const;
    Islander* WalkerOf(General::Enums::Players player) const;
    // The track as plain data, in the points' order.
    IslandTrack Track() const;

protected:
    bool SkipsTurn(Seat& seat) override;
    bool SelectDefault(Seat& seat) override;
    bool CanMove(Seat&, int) override { return true; }
    engine::Routine Move(Seat& seat, int roll) override;
    bool IsBonusRoll(const Seat&, int) const override { return false; }
    bool HasWon(const Seat& seat) const override { return Classic(seat).win; }
    // The walk sets the turn token itself (at its last leg).
    void EndTurn(Seat&) override {}
    void RankSeats() override;
    void OnRoundsDone() override { FrameAll(false); }

private:
    static PuzzleClassic::PlayerClassic& Classic(Seat& seat) { return static_cast<PuzzleClassic::PlayerClassic&>(seat); }
    static const PuzzleClassic::PlayerClassic& Classic(const Seat& seat) {
        return static_cast<const PuzzleClassic::PlayerClassic&>(seat);
    }
    void FrameAll(bool instant);

    PuzzleClassic* _puzzle = nullptr;
    std::vector<engine::Ref<Islander>> _active;
};

} // namespace Quorrel::Frolix::Puzzles::Island
