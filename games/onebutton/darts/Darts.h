#pragma once
// Darts: a trunk turns above the throwers, speeding up, slowing down and changing sense at
// random. Each seat throws one dart at a time at it with a tap: a dart that sticks scores and
// the next is loaded; one that strikes anything else, such as a dart already stuck, puts its
// seat out. The match ends when every seat is out; the most darts stuck wins.
#include <optional>
#include <string>
#include <vector>

#include "games/arena/ArenaLevel.h"
#include "games/onebutton/darts/Darter.h"
#include "games/onebutton/darts/DarterAI.h"
#include "games/onebutton/darts/DartsTuning.h"

namespace Quorrel::Frolix::Games::Darts {

struct DartsPlayer : Arena::ArenaSeat<Darter, DarterAI> {
    using ArenaSeat::ArenaSeat;
    int score = 0;  // darts stuck

    double Score() const override { return score; }
    std::optional<double> SubScore() const override { return std::nullopt; }
};

class Darts : public Arena::ArenaLevel<DartsPlayer> {
public:
    // Designer-set.
    Trunk trunk;
    engine::Ref<engine::Transform> trunkBody;  // turns; its collider is tagged "Finish"

    float TrunkSpeed() const;
    float TrunkMaxSpeed() const { return trunk.maxSpeed; }
    float TargetSpeed() const { return _targetSpeed; }

    // A dart of that seat stuck (`good`) or failed.
    void PassDart(Players player, bool good);
    // The trunk's step of one running frame.
    void MoveTrunk(float dt);

    bool GameEnded() override;
    void SkipGame() override;
    void EndGame(float delay) override;

protected:
    void SetUpBot(DarterAI& bot, const Game::Player& seat) override;
    engine::Routine SetUpPawn(Darter& darter, const Game::Player& seat, const Arena::PlayerData& data) override;
    bool ShowsScoreLabels() const override { return true; }
    void ShowControlsAtPause(DartsPlayer& seat, bool pause) override;
    void UpdateRunning(float dt) override { MoveTrunk(dt); }
    void UpdateSeat(DartsPlayer& seat, float dt) override;
    std::string SeatResult(const DartsPlayer& seat) override;

private:
    static engine::Routine SetUpDarter(engine::Ref<Darter> darter, std::string id, engine::Ref<UI::Joystick> joystick);

    float _time = 0;
    float _targetTime = 0;
    float _speed = 0;
    float _targetSpeed = 0;
};

} // namespace Quorrel::Frolix::Games::Darts
