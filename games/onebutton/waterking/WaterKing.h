#pragma once
// WaterKing: king of the ring on the water. Every seat rides an inflatable ring; holding the
// button thrusts it ahead, letting go spins it. A ring that leaves the round arena, or stays out
// of it for 5 s, is knocked out, sinks and is launched in again; the seat that touched it last
// scores a point, unless the ring fell by itself. The first seat to 5 points ends the match.
#include <string>

#include "games/arena/ArenaLevel.h"
#include "games/onebutton/waterking/Balloon.h"
#include "games/onebutton/waterking/BalloonAI.h"

namespace Quorrel::Frolix::Games::WaterKing {

struct WaterKingPlayer : Arena::ArenaSeat<Balloon, BalloonAI> {
    using ArenaSeat::ArenaSeat;

    int score = 0;   // knock-outs this seat caused
    int deaths = 0;  // times this seat was knocked out

    Balloon* balloon() const { return Pawn(); }
    BalloonAI* balloonAI() const { return Bot(); }
    double Score() const override { return score; }
    std::optional<double> SubScore() const override { return std::nullopt; }
};

class WaterKing : public Arena::ArenaLevel<WaterKingPlayer> {
public:
    // The points that end the match.
    static constexpr int WinningScore = 5;

    static WaterKing* Running();

    // A ring was knocked out; `playerPushed` touched it last, `self` when that is its own seat.
    void Dead(Players player, Players playerPushed, bool self);

    bool GameEnded() override;
    bool CanSkip() override { return false; }
    void SkipGame() override {}

    std::vector<WaterKingPlayer>& MutableSeats() { return _players; }

protected:
    engine::Routine SetUpPawn(Balloon& balloon, const Game::Player& seat, const Arena::PlayerData& data) override;
    void PlayStartSound() override {}
    bool ShowsScoreLabels() const override { return true; }
    void ShowControlsAtPause(WaterKingPlayer& seat, bool pause) override;
    void StopAtEnd() override;
    std::string SeatResult(const WaterKingPlayer& seat) override;
};

} // namespace Quorrel::Frolix::Games::WaterKing
