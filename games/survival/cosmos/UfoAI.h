#pragma once
// A seat's bot in Cosmos: it watches a fan of rays around its heading and turns away from what
// they hit, the more the closer; with nothing in range it heads for a wander target, a new one
// every few seconds. It reads no difficulty: all three play alike.
#include <functional>
#include <optional>

#include "engine/base/Types.h"
#include "games/survival/WalkerBot.h"

namespace Quorrel::Frolix::Games::Cosmos {

class Ufo;

class UfoAI : public Survival::WalkerBot {
public:
    static constexpr int DefaultNumRays = 10;
    // A ray from `origin` along the unit `direction`, `length` long: the hit's distance, if any.
    using RayCast = std::function<std::optional<float>(engine::Vec2 origin, engine::Vec2 direction, float length)>;
    struct Fan {
        float rayDistance = 2.5f;
        engine::Vec2 angleRange{-150, 150};  // degrees around the heading
        int numRays = DefaultNumRays;        // two or more; none sees nothing
    };

    // Designer-set.
    engine::Ref<Ufo> ufo;
    float rayDistance = 2.5f;
    engine::Vec2 angleRange{-150, 150};
    int numRays = DefaultNumRays;
    engine::Vec2 freeMoveTimer{1, 3};  // seconds between two wander targets

    engine::Vec2 Target() const { return _target; }
    float FreeMoveTimeLeft() const { return _freeMoveTimer; }

    // The seat set-up: the fan checked, the first frame heading for the centre.
    void Init() override;
    void OnUpdate(float dt) override;
    void UpdateAI(float dt);
    // Whether a ray of the fan hit something; `best`: the way away from what they hit.
    bool Dangerous(engine::Vec2& best) const;
    void RefreshTarget();

    // The fan of a UFO at `position` heading `up` with a circle of `radius`.
    static bool Dangerous(engine::Vec2 position, engine::Vec2 up, float radius, const Fan& fan, const RayCast& cast,
                          engine::Vec2& best);

private:
    engine::Vec2 _target{};
    float _freeMoveTimer = 0;
};

} // namespace Quorrel::Frolix::Games::Cosmos
