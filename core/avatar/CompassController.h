#pragma once
// Keeps a compass needle upright however the avatar turns.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace Quorrel::Frolix::General::Common {

class CompassController : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::Transform> center;

    void Update() override {
        if (auto* c = center.Get()) c->SetEulerAngles({0, 0, 0});
    }
};

} // namespace Quorrel::Frolix::General::Common
