#pragma once
// A seat's character in Cannons: the frame's walker, whose collider goes off when a ball puts it
// out, so further balls pass it by.
#include "engine/physics/Collider2D.h"
#include "games/survival/Walker.h"

namespace Quorrel::Frolix::Games::Cannons {

class Cannoner : public Survival::Walker {
public:
    // Designer-set: the collider tagged "Player" that the balls touch.
    engine::Ref<engine::CircleCollider2D> circleCollider2D;

protected:
    void ResetState() override;
    void OnDied() override;
};

} // namespace Quorrel::Frolix::Games::Cannons
