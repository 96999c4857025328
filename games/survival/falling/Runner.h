#pragma once
// A seat's character in Falling: a walker that goes out as soon as no floor tile is under it,
// then sinks into the hole it stands over, shrinking, and leaves a burst behind.
#include "engine/base/Types.h"
#include "games/survival/Walker.h"

namespace Quorrel::Frolix::Games::Falling {

class Falling;

class Runner : public Survival::Walker {
public:
    // What the runner shrinks to as it sinks.
    static constexpr float SunkScale = 0.2f;

    // Set by the level before the set-up.
    engine::Ref<Falling> game;

    // The walker step, then the ground test of a runner still in.
    void OnFixedUpdate(float dt) override;
    // Whether a floor tile lies under the body.
    bool OnRoad() const;

protected:
    void ResetState() override;
    void OnDied() override;

private:
    int _layerMaskWalkable = 0;
};

} // namespace Quorrel::Frolix::Games::Falling
