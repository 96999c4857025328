#include "puzzles/Selector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Quorrel::Frolix::Puzzles {

void Selector::Select(engine::Vec3 position, engine::Color color) {
    gameObject().SetActive(true);
    _animate = true;
    _curveValue = 0;
    if (auto* b = body.Get()) {
        b->SetPosition(position);
        b->SetRotationZ(0);
    }
    for (auto& r : arrowSpriteRenderers)
        if (r) r->color = color;
}

void Selector::Unselect() {
    _animate = false;
    gameObject().SetActive(false);
}

void Selector::Update() {
    if (!_animate) return;
    const float dt = engine::Time::deltaTime();
    _curveValue += arrowsSpeed * dt;
    const float v = arrowAnimationCurve.Evaluate(_curveValue);
    auto* b = body.Get();
    if (!b) return;
    const auto centre = b->position();
    for (auto& arrow : arrows) {
        if (!arrow) continue;
        const engine::Vec2 up = arrow->up();
        arrow->SetPosition({centre.x - up.x * v, centre.y - up.y * v, arrow->position().z});
    }
    b->SetRotationZ(b->rotationZ() + rotationSpeed * dt);
}

} // namespace Quorrel::Frolix::Puzzles
