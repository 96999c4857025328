#pragma once
// LawnMower: every seat drives a ride-on mower over a lawn of grass particles; each particle a
// mower swallows counts one for its seat, and the labels show each seat's share of the lawn.
// The match ends when all the grass is counted or none is left, the most grass first. Nobody
// goes out and there is no skip. The lawn is laid before the seats are built.
#include <optional>
#include <string>

#include "games/steering/lawnmower/GrassPlacer.h"
#include "games/steering/lawnmower/Mower.h"
#include "games/steering/lawnmower/MowerAI.h"
#include "games/survival/SurvivalLevel.h"

namespace Quorrel::Frolix::Games::LawnMower {

using Arena::PlayerData;
using General::Enums::Players;

struct MowersPlayer : Arena::ArenaSeat<Mower, MowerAI> {
    using ArenaSeat::ArenaSeat;
    int score = 0;  // grass particles eaten
    int total = 0;  // grass in the lawn
    double Score() const override { return score; }
    std::optional<double> SubScore() const override { return std::nullopt; }
    // The share of the lawn in percent, two decimals with a point whatever the locale.
    std::string FloatPercent() const;
    static std::string FloatPercent(int score, int total);
};

class Mowers : public Survival::SurvivalLevel<MowersPlayer> {
public:
    // Designer-set.
    engine::Ref<GrassPlacer> grassPlacer;

    GrassPlacer* GetGrassPlacer() const { return grassPlacer.Get(); }
    // The grass counted so far, over every seat.
    int Counted() const;

    // One grass particle for a seat (none for a colour without one); then the end test.
    void UpScore(Players player);

    bool GameEnded() override;
    bool CanSkip() override { return false; }
    void SkipGame() override { EndGame(SkipEndDelay); }
    void EndGame(float delay) override;

protected:
    void BuildArena() override;
    engine::Routine BeforeSeatsAsync() override;
    void SetUpBot(MowerAI& bot, const Game::Player& seat) override;
    engine::Routine SetUpPawn(Mower& mower, const Game::Player& seat, const PlayerData& data) override;
    void AfterSeats() override;
    bool ShowsScoreLabels() const override { return true; }
    void ShowControlsAtPause(MowersPlayer& seat, bool pause) override;
    // The end is also looked for every frame: grass that is lost without being eaten (a lawn
    // that cannot hold or keep it) empties the lawn between two points.
    void UpdateRunning(float dt) override;
    void UpdateSeat(MowersPlayer& seat, float dt) override;
    std::string SeatResult(const MowersPlayer& seat) override;
};

} // namespace Quorrel::Frolix::Games::LawnMower
