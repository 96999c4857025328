#pragma once
// A bot seat of Snipers. It plans a shot at a random rival still standing (the bearing, a hold
// time that fits the distance, errors from its difficulty's row), waits, presses when the
// swinging barrel comes within the angle tolerance of the bearing, and releases when the hold
// time has run out; then it plans again. A plan made while no rival stands (the first seat is
// set up before the others) is made again on the next tick of play.
#include <vector>

#include "engine/core/Object.h"
#include "games/arena/ArenaBot.h"
#include "games/onebutton/snipers/SnipersTuning.h"

namespace Quorrel::Frolix::Games::Snipers {

class Cannon;
class Snipers;

class CannonAI : public Arena::ArenaBot {
public:
    // Designer-set.
    engine::Ref<Cannon> cannon;
    std::vector<DifficultData> difficultData;  // one row per difficulty

    void Init(Snipers& level);
    void OnUpdate(float dt) override;
    void UpdateAI(float dt);
    void CalcNextShotData();
    bool CanShot() const;

    const DifficultData& Row() const { return _currentDifficult; }
    bool HasTarget() const { return _hasTarget; }
    bool Holding() const { return _isShooting; }
    float NextAngle() const { return _nextAngleShot; }
    float NextHoldTime() const { return _nextShotTime; }
    float NextTry() const { return _nextTryShot; }
    float AngleTolerance() const { return _nextAngleShotTolerance; }

private:
    Snipers* _game = nullptr;
    DifficultData _currentDifficult;
    bool _hasTarget = false;
    bool _isShooting = false;
    float _nextTryShot = 0;
    float _nextShotTime = 0;
    float _nextAngleShot = 0;
    float _nextAngleShotTolerance = 0;
    float _nextTimeShotTolerance = 0;
};

} // namespace Quorrel::Frolix::Games::Snipers
