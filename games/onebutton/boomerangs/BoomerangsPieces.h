#pragma once
// Boomerangs' small pieces: the dial that shows the part of the time gone, and the puff a hit
// leaves where a segment was knocked off.
#include "core/TimedEffect.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Gradient.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::Games::Boomerangs {

// A dial: a radial fill that grows with the time gone, an arrow that turns with it and a
// colour that runs along a gradient.
class Timer : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Transform> arrowBody;
    engine::Ref<engine::SpriteRenderer> circleRenderer;
    engine::Gradient gradient;
    engine::Vec2 movement{0, -360};  // the arrow's angle, degrees, at fraction 0 and at 1
    bool clockwise = true;
    float startAngle = 90;

    void Start() override;
    // `value`: the part of the time gone, 0 to 1.
    void SetTime(float value);
    float FillAmount() const { return circleRenderer ? circleRenderer->material.fillAmount : 0; }
};

// The puff of a knocked-off segment, turned over when the boomerang was on its way back.
class BallDestroyEffect : public General::Common::TimedEffect {
public:
    BallDestroyEffect() { hideTime = 1; }
    void Show(engine::Vec2 position, bool inverse) { TimedEffect::Show(position.x, position.y, inverse ? 180.f : 0.f); }
};

} // namespace Quorrel::Frolix::Games::Boomerangs
