#pragma once
// Football: two to four seats on one square pitch with a goal per seat. A ball that enters a
// goal counts for the seat that kicked it last, or, when that is the goal's owner, for the one
// that kicked it before; never for the owner itself. Only the first goal of a rally counts;
// after it the players stop, and two seconds later everyone is put back and the countdown runs
// again. The first seat with five goals ends the match. Goals of colours nobody plays are
// closed by a corner wall. Nobody goes out and there is no skip.
#include <optional>
#include <string>
#include <vector>

#include "engine/navigation/NavSurface.h"
#include "games/steering/football/Ball.h"
#include "games/steering/football/Footballer.h"
#include "games/steering/football/FootballerAI.h"
#include "games/steering/football/Gate.h"
#include "games/survival/SurvivalLevel.h"

namespace Quorrel::Frolix::Games::Football {

using Arena::PlayerData;
using General::Enums::Players;

struct FootballPlayer : Arena::ArenaSeat<Footballer, FootballerAI> {
    using ArenaSeat::ArenaSeat;
    int score = 0;
    engine::Ref<Gate> gate;
    double Score() const override { return score; }
    std::optional<double> SubScore() const override { return std::nullopt; }
};

class Football : public Survival::SurvivalLevel<FootballPlayer> {
public:
    static constexpr int WinningScore = 5;
    static constexpr float RestartDelay = 2;
    static constexpr float GoalDrag = 10;  // the ball slows to a stop after a goal
    static constexpr float WhistleVolume = 0.7f;

    // Designer-set.
    std::vector<engine::Ref<Gate>> gates;  // one per colour
    engine::Ref<Ball> ball;
    engine::Ref<engine::NavSurface> surface;

    Gate* FindGate(Players colour) const;
    Ball* GetBall() const { return ball.Get(); }
    bool GoalPending() const { return _goal; }
    int Rallies() const { return _rallies; }

    // The ball entered the goal of `player`.
    void Goal(Players player);
    // Who a goal into `owner`'s goal counts for, from the ball's last two kickers.
    static Players Scorer(Players current, Players previous, Players owner);

    bool GameEnded() override;
    bool CanSkip() override { return false; }
    void SkipGame() override {}
    void StartGame() override;
    void EndGame(float delay) override;

protected:
    void BuildArena() override;
    void BeforeSeats() override;
    engine::Routine BeforeSeatsAsync() override;
    engine::Routine SetUpPawn(Footballer& footballer, const Game::Player& seat, const PlayerData& data) override;
    void AfterSeats() override;
    std::string SeatResult(const FootballPlayer& seat) override;

private:
    engine::Routine RestartGame();

    bool _goal = false;
    int _rallies = 0;
};

} // namespace Quorrel::Frolix::Games::Football
