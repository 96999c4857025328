#pragma once
// Keeps a particle emitter upright while its particles take the turn it was given: the splash
// behind a sled that tilts with the water.
#include "engine/core/Behaviour.h"
#include "engine/render/ParticleSystem.h"

namespace Quorrel::Frolix::General::Common {

class WaterSled : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> particles;

    void Update() override;
    float RotationZ() const { return _rotationZ; }

private:
    float _rotationZ = 0;
};

} // namespace Quorrel::Frolix::General::Common
