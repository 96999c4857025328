#pragma once
// A laser sight: a beam from the start body along its up direction, stopped by the first solid
// collider, with a spark where it hits.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

namespace Quorrel::Frolix::General::Common {

class LaserController : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::LineRenderer> laser;
    engine::Ref<engine::Transform> laserBody;
    engine::Ref<engine::Transform> laserStartBody;
    float laserMaxDistance = 10;
    engine::Ref<engine::GameObject> fuseGo;
    engine::Ref<engine::Transform> fuseBody;

    void Update() override;
};

} // namespace Quorrel::Frolix::General::Common
