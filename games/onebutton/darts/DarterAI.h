#pragma once
// A bot seat of Darts. It watches its throw line with a ray from its own node toward the trunk
// and throws a short, difficulty-dependent time after the ray first meets a dart (the darts
// stuck in the trunk turn across the line); its first throw comes right after the start.
#include "engine/core/Object.h"
#include "games/arena/ArenaBot.h"

namespace Quorrel::Frolix::Games::Darts {

class Darter;
class Darts;

class DarterAI : public Arena::ArenaBot {
public:
    static constexpr float RayLength = 10;

    // Designer-set.
    engine::Ref<Darter> darter;

    void Init(Darts& level);
    void OnUpdate(float dt) override;
    // Whether the first collider on the line is a dart.
    bool RayCast() const;
    // Seconds until the throw: a little longer the slower the trunk, plus the difficulty's delay.
    float NextLaunch(float dt) const;

    bool Detected() const { return _detected; }
    float TimeLaunch() const { return _timeLaunch; }
    float WaitingTime() const { return _waitingTime; }

private:
    Darts* _darts = nullptr;
    int _layerMask = 0;
    bool _detected = false;
    float _timeLaunch = 0;
    float _waitingTime = 0;
};

} // namespace Quorrel::Frolix::Games::Darts
