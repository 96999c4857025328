#pragma once
// The ring with arrows under the selected piece: it turns, and its arrows bob along their own
// up direction by a curve, while something is selected.
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Curve.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::Puzzles {

class Selector : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::Transform> body;
    float rotationSpeed = 60;
    std::vector<engine::Ref<engine::Transform>> arrows;
    float arrowsSpeed = 1.5f;
    engine::Curve arrowAnimationCurve;
    std::vector<engine::Ref<engine::SpriteRenderer>> arrowSpriteRenderers;

    void Select(engine::Vec3 position, engine::Color color);
    void Unselect();
    bool IsAnimating() const { return _animate; }
    void Update() override;

    // The boards' ring: a white ring turning under the piece, three arrows bobbing round it.
    static Selector* Create(engine::Transform* parent);

private:
    bool _animate = false;
    float _curveValue = 0;
};

} // namespace Quorrel::Frolix::Puzzles
