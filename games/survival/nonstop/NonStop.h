#pragma once
// NonStop: a runner race over water. Every runner runs on by itself along one shared path that
// the generator lays out ahead in numbered chunks; at each turn and gap an arrow waits, and the
// seat's single tap performs it. Off the path a runner sinks and is out. A score game with the
// leader variant of the skip: the others rank by the metres they ran.
#include "engine/core/Routine.h"
#include "games/survival/SurvivalLevel.h"
#include "games/survival/nonstop/NonStopGenerator.h"
#include "games/survival/nonstop/Runner.h"
#include "games/survival/nonstop/RunnerAI.h"

namespace Quorrel::Frolix::Games::NonStop {

class NonStop;

struct NonStopPlayer : Survival::ScoreSeat<Runner, RunnerAI> {
    using ScoreSeat::ScoreSeat;
};

class NonStop : public Survival::SurvivalLevel<NonStopPlayer> {
public:
    struct Difficult {
        NonStopGenerator::Range Range;
        int Path = 0, Start = 0, Finish = 0;
    };
    // A survivor's skip bonus on top of his metres: [SkipBonusMin, SkipBonusMax).
    static constexpr int SkipBonusMin = 10, SkipBonusMax = 100;

    // Designer-set.
    float generateMapDelay = 3;
    engine::Ref<engine::Transform> waterT;
    engine::Ref<engine::Transform> cameraT;

    static Difficult CurrentDifficult(int level);
    bool LevelGenerated() const { return _levelGenerated; }
    float LastGenerated() const { return _lastGenerated; }

    // A runner crossed a finish tile at `finishPoint`.
    void Finish(engine::Vec3 finishPoint);
    // Clears the chunk three numbers behind the newest.
    void RemoveMap();
    // Lays out and builds `count` chunks one after another.
    engine::Routine GenerateMap(int count);

protected:
    bool LeaderSkip() const override { return true; }
    int ActorScore(const NonStopPlayer& seat) override;
    double SkipBonus(const NonStopPlayer& seat) override;
    std::string ResultVariable() const override { return "meter"; }
    bool ShowsOutEffect(const NonStopPlayer&) override { return false; }
    bool CameraFollowsPawns() const override { return true; }

    void BuildPools() override {}
    void BuildArena() override;
    std::pair<Runner*, RunnerAI*> SeatActors(const Game::Player& seat, int index) override;
    engine::Routine SetUpPawn(Runner& runner, const Game::Player& seat, const Arena::PlayerData& data) override;
    engine::Routine AfterSeatsAsync() override;
    void OnFirstPlay() override;
    void UpdateAlways(float dt) override;
    void UpdateSeat(NonStopPlayer& seat, float dt) override;
    void StepSeatPhysics(NonStopPlayer&, float) override {}

private:
    bool _levelGenerated = false;
    float _lastGenerated = 0;
};

} // namespace Quorrel::Frolix::Games::NonStop
