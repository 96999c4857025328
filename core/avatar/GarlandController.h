#pragma once
// A garland of bulbs whose opacities drift towards targets drawn at random, redrawn on arrival.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::General::Common {

class GarlandController : public engine::Behaviour {
public:
    // Designer-set.
    std::vector<engine::Ref<engine::SpriteRenderer>> lights;
    float minAlpha = 0.05f;
    float maxAlpha = 1;
    float flickerSpeed = 2;  // approach rate per second

    // Closer than this to its target, a bulb draws a new one.
    static constexpr float Arrived = 0.05f;

    void Start() override;
    void Update() override;

    const std::vector<float>& TargetAlphas() const { return _targetAlphas; }

private:
    float DrawTarget() const;
    std::vector<float> _targetAlphas;
};

} // namespace Quorrel::Frolix::General::Common
