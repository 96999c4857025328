#pragma once
// A seat's bot in NonStop: when its runner enters an arrow's trigger it taps after about half a
// tile step of running, spread wider the easier the difficulty.
#include "engine/physics/Collider2D.h"
#include "games/survival/WalkerBot.h"

namespace Quorrel::Frolix::Games::NonStop {

class Runner;

class RunnerAI : public Survival::WalkerBot {
public:
    // Designer-set.
    engine::Ref<Runner> runner;

    bool Waiting() const { return _actionWait; }
    float ActionTime() const { return _actionTime; }

    void OnUpdate(float dt) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    float CalculateTime() const;
    // The spread of the tap around the ideal moment, as a share of it, by the difficulty.
    static float CalculateDifficult();

private:
    bool _actionWait = false;
    float _actionTime = 0;
};

} // namespace Quorrel::Frolix::Games::NonStop
