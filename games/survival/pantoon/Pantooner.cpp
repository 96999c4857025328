/*
 * Ends a walker's life once its centre is over no walkable tile, then shows it sinking. The fixed
 * step makes the ground test with the mask fetched in ResetState, and OnDied plays the fall as one
 * tween sequence.
 */
#include "games/survival/pantoon/Pantooner.h"

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace Quorrel::Frolix::Games::Pantoon {

void Pantooner::ResetState() {
    Walker::ResetState();
    _layerMaskWalkable = engine::LayerMask::GetMask({"Walkable"});
}

bool Pantooner::OnPlatform() const {
    // The tiles' ground is a trigger, so the characters walk over it without a bump.
    return engine::Physics2D::OverlapPoint(Body()->position().xy(), _layerMaskWalkable,
                                           {engine::QueryOptions::Triggers::Report}) != nullptr;
}

// IsDead is read after the base step, so a death during that step does not lead to a second Die.
// Outside play the ground is not tested at all.
void Pantooner::OnFixedUpdate(float dt) {
    Walker::OnFixedUpdate(dt);
    if (!IsDead() && Playing() && !OnPlatform()) Die();
}

void Pantooner::OnDied() {
    engine::Transform* b = Body();
    const engine::Vec2 d = Direction();
    // The slide follows the walking direction, and a zero direction sinks the walker on the spot.
    // Move and scale both start at 0 and run side by side.
    const engine::Vec3 end = b->position() + engine::Vec3{d.x, d.y, 0} * SlideDistance;
    auto sequence = engine::Tween::NewSequence();
    sequence.Insert(0, engine::Tween::Move(b, end, FallTime));
    sequence.Insert(0, engine::Tween::Scale(b, engine::Vec3{SunkScale, SunkScale, SunkScale}, FallTime));
    // The callback runs later, when the walker may be gone, so it holds a Ref and tests it first.
    engine::Ref<Pantooner> self(this);
    sequence.InsertCallback(UnderWaterAt, [self] {
        if (!self) return;
        self->gameObject().SetLayerRecursively(engine::LayerMask::NameToLayer("Water"));
        if (auto* avatar = self->GetAvatar())
            if (auto* body = avatar->Body())
                for (auto* r : body->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
                    r->color = engine::Color{0.99f, 0.99f, 0.99f, 1};
    });
    sequence.SetLink(&gameObject()).Play();
}

} // namespace Quorrel::Frolix::Games::Pantoon
