/*
 * Shows a marker that turns and whose arrows slide out and back while it is up. Select places it,
 * tints the arrows and restarts the curve; Update then works from that state each frame until
 * Unselect stops and hides it. Create builds the object tree in code and fills the same fields a
 * designer could set, so Update needs no second path.
 */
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
    // The time is not wrapped here. With Create's PingPong curve over 0 to 1 and the default speed
    // of 1.5, an arrow takes about 0.67 s out and as long back.
    _curveValue += arrowsSpeed * dt;
    const float v = arrowAnimationCurve.Evaluate(_curveValue);
    auto* b = body.Get();
    if (!b) return;
    const auto centre = b->position();
    // The place is worked out afresh from the centre, never added to the last one, so the offset
    // cannot drift. It goes against the arrow's up, the side where Create hangs the tip.
    for (auto& arrow : arrows) {
        if (!arrow) continue;
        const engine::Vec2 up = arrow->up();
        arrow->SetPosition({centre.x - up.x * v, centre.y - up.y * v, arrow->position().z});
    }
    b->SetRotationZ(b->rotationZ() + rotationSpeed * dt);
}

} // namespace Quorrel::Frolix::Puzzles

namespace Quorrel::Frolix::Puzzles {

namespace {
engine::SpriteRenderer* AddSprite(engine::GameObject* go, const char* name, engine::Color color, int order) {
    auto* s = go->AddComponent<engine::SpriteRenderer>();
    s->SetSpriteName(name);
    s->color = color;
    s->sortingOrder = order;
    return s;
}
} // namespace

Selector* Selector::Create(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Selector", parent);
    go->transform().SetPosition({0, 0, 0});
    go->transform().SetLocalScale({1, 1, 1});
    auto* selector = go->AddComponent<Selector>();
    selector->body = &go->transform();
    selector->rotationSpeed = 60;
    selector->arrowAnimationCurve = engine::Curve::EaseInOut(0, 0, 1, 0.12f);
    selector->arrowAnimationCurve.postWrapMode = engine::WrapMode::PingPong;
    AddSprite(go, "shape/ring", engine::Color{1, 1, 1, 0.9f}, -15)->transform().SetLocalScale({1, 1, 1});
    for (int i = 0; i < 3; ++i) {
        auto* arrow = engine::GameObject::Create("Arrow", &go->transform());
        arrow->transform().SetLocalEulerAngles({0, 0, 120.f * float(i)});
        arrow->transform().SetLocalPosition({0, 0, 0});
        auto* tip = engine::GameObject::Create("Tip", &arrow->transform());
        tip->transform().SetPosition({0, 0, 0});
        tip->transform().SetLocalScale({0.22f, 0.22f, 1});
        tip->transform().SetLocalPosition({0, -0.62f, 0});
        // The pivot is listed, not the tip: Update overwrites the position of whatever is listed,
        // and the tip's own offset of -0.62 has to survive that.
        selector->arrows.emplace_back(&arrow->transform());
        selector->arrowSpriteRenderers.emplace_back(AddSprite(tip, "shape/triangle", engine::Color{1, 1, 1, 1}, -14));
    }
    return selector;
}

} // namespace Quorrel::Frolix::Puzzles
