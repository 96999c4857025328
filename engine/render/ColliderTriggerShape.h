#pragma once
// A physics collider as a particle trigger region. Header only, so the render library does not
// link the physics one: code that includes this links engine_physics itself.
//   ps->trigger.colliders.push_back(std::make_shared<ColliderTriggerShape>(goal));
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

class ColliderTriggerShape final : public IParticleTriggerShape {
public:
    explicit ColliderTriggerShape(Collider2D* collider) : _collider(collider) {}
    // A destroyed or disabled collider contains nothing.
    bool Contains(Vec2 worldPoint) const override {
        const Collider2D* c = _collider.Get();
        return c && !c->IsDestroying() && c->isActiveAndEnabled() && c->OverlapPoint(worldPoint);
    }
    Collider2D* collider() const { return _collider.Get(); }

private:
    Ref<Collider2D> _collider;
};

} // namespace engine
