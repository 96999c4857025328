#pragma once
// The grass trigger of a mower: the lawn tells it of each grass particle it swallowed.
#include <cmath>
#include <optional>

#include "engine/base/Affine2D.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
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

// A mower's grass trigger as the lawn's trigger region. The box is tested in its own frame from
// its transform: the lawn tests every blade against every trigger each step, and a test through
// the physics world would bring the world up to date for each of those thousands of points.
class MowerTriggerShape final : public engine::IParticleTriggerShape {
public:
    explicit MowerTriggerShape(engine::BoxCollider2D* collider) : _collider(collider) {}
    // A destroyed or disabled trigger contains nothing.
    bool Contains(engine::Vec2 worldPoint) const override {
        const engine::BoxCollider2D* c = _collider.Get();
        if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) return false;
        // The inverse is made once for each pose of the trigger, not once per blade.
        const engine::Transform& t = c->transform();
        if (const unsigned v = t.version(); v != _version) {
            _version = v;
            _inverse = t.worldToLocal();
        }
        const engine::Vec2 p = _inverse.Apply(worldPoint) - c->offset();
        return std::abs(p.x) <= c->size().x / 2 && std::abs(p.y) <= c->size().y / 2;
    }
    // The box's corners in the world, a hair wider so rounding never leaves out a point that
    // the test in the box's frame takes.
    std::optional<engine::Rect> Bounds() const override {
        const engine::BoxCollider2D* c = _collider.Get();
        if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) return engine::Rect{0, 0, -1, -1};
        const engine::Affine2D& m = c->transform().localToWorld();
        const engine::Vec2 centre = m.Apply(c->offset());
        const engine::Vec2 ax = m.ApplyVector({c->size().x / 2, 0}), ay = m.ApplyVector({0, c->size().y / 2});
        const float hair = 1e-3f * (1 + std::abs(centre.x) + std::abs(centre.y));
        const engine::Vec2 half{std::abs(ax.x) + std::abs(ay.x) + hair, std::abs(ax.y) + std::abs(ay.y) + hair};
        return engine::Rect{centre.x - half.x, centre.y - half.y, 2 * half.x, 2 * half.y};
    }
    engine::BoxCollider2D* collider() const { return _collider.Get(); }

private:
    engine::Ref<engine::BoxCollider2D> _collider;
    mutable unsigned _version = 0;  // transform versions start at 1
    mutable engine::Affine2D _inverse;
};

} // namespace Quorrel::Frolix::Games::LawnMower
