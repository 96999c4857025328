#pragma once
// A seat's character in Escape: a walker that says "oh" now and then when it bumps another.
#include "engine/physics/Collision2D.h"
#include "games/survival/Walker.h"

namespace Quorrel::Frolix::Games::Escape {

class Escaper : public Survival::Walker {
public:
    // Out of a hundred bumps, about this many are voiced.
    static constexpr int VoicedBumps = 9;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

} // namespace Quorrel::Frolix::Games::Escape
