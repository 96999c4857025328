#pragma once
// Zuma: every seat has a frog at the centre of its spiral that shoots coloured balls into the ball
// chains, its own or any other seat's; a seat is out when the front ball of its own chain reaches
// its path's end. The last seats standing win; a time game with the plain skip. The chains roll
// from the countdown on and keep moving while the match is stopped; there is no death effect,
// the frog of a seat that is out stays in place.
#include <span>
#include <vector>

#include "games/survival/SurvivalLevel.h"
#include "games/survival/zuma/ZumaFrog.h"
#include "games/survival/zuma/ZumaFrogAI.h"
#include "games/survival/zuma/ZumaLines.h"

namespace Quorrel::Frolix::Games::Zuma {

struct ZumaPlayer : Arena::ArenaSeat<ZumaFrog, ZumaFrogAI> {
    using ArenaSeat::ArenaSeat;
};

class Zuma : public Survival::SurvivalLevel<ZumaPlayer> {
    using Base = Survival::SurvivalLevel<ZumaPlayer>;

public:
    // The level's id, also its scene's and its text table's.
    static constexpr const char* Id = "Zuma";
    static constexpr int SequenceLength = 100;

    // Designer-set.
    engine::Ref<ZumaLines> zumaLines;
    float gameEndDelay = 3;  // the end delay once the last seat is out

    std::span<const int> ShotColors() const { return _colors; }

    // A seat's chain reached its end: in place of the frame's Dead.
    void GameOver(Players player);

    void StartGame() override;
    void EndGame(float delay) override;
    void LateUpdate() override;

protected:
    void BuildPools() override {}
    void BeforeSeats() override;
    void SetUpBot(ZumaFrogAI& bot, const Game::Player& seat) override { bot.isActive = seat.ai; }
    engine::Routine SetUpPawn(ZumaFrog& frog, const Game::Player& seat, const Arena::PlayerData& data) override {
        return frog.Init(seat.id, data.joystick, _colors);
    }
    void AfterSeats() override;
    bool ShowsOutEffect(const ZumaPlayer& /*seat*/) override { return false; }
    void UpdateAlways(float dt) override;
    void UpdateSeat(ZumaPlayer& seat, float dt) override {
        if (ZumaFrog* frog = seat.Pawn()) frog->OnUpdate(dt);
    }
    void StepSeatPhysics(ZumaPlayer& /*seat*/, float /*dt*/) override {}

private:
    std::vector<int> _colors;
};

} // namespace Quorrel::Frolix::Games::Zuma
