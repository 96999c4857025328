#pragma once
// The grass trigger of a mower: the lawn tells it of each grass particle it swallowed.
#include "engine/core/Behaviour.h"
#include "games/steering/lawnmower/Mower.h"

namespace Quorrel::Frolix::Games::LawnMower {

class MowerTrigger : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<Mower> mower;

    void OnTriggerEnterGrass() {
        if (auto* m = mower.Get()) m->OnTriggerEnterGrass();
    }
};

} // namespace Quorrel::Frolix::Games::LawnMower
