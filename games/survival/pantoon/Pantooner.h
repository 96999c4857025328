#pragma once
// A seat's character in Pantoon: the frame's walker, out the moment no walkable ground lies
// under it; it then slides a little on, shrinks and sinks into the water.
#include "games/survival/Walker.h"

namespace Quorrel::Frolix::Games::Pantoon {

class Pantooner : public Survival::Walker {
public:
    // The fall: how far it slides along its direction, what it shrinks to and how fast, and when
    // it goes under the water.
    static constexpr float SlideDistance = 0.1f;
    static constexpr float SunkScale = 0.3f;
    static constexpr float FallTime = 0.25f;
    static constexpr float UnderWaterAt = 0.1f;

    // The walker step, then the ground test.
    void OnFixedUpdate(float dt) override;
    // Some collider of the layer "Walkable" holds the body's point.
    bool OnPlatform() const;

protected:
    void ResetState() override;
    void OnDied() override;

private:
    int _layerMaskWalkable = 0;
};

} // namespace Quorrel::Frolix::Games::Pantoon
