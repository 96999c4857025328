#include "games/survival/falling/Runner.h"

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tween.h"
#include "games/survival/falling/Falling.h"

namespace Quorrel::Frolix::Games::Falling {

void Runner::ResetState() {
    Walker::ResetState();
    _layerMaskWalkable = engine::LayerMask::GetMask({"Road"});
}

bool Runner::OnRoad() const {
    // The tiles are triggers, so the runners walk over them without a bump.
    return engine::Physics2D::OverlapPoint(Body()->position().xy(), _layerMaskWalkable,
                                           {engine::QueryOptions::Triggers::Report}) != nullptr;
}

void Runner::OnFixedUpdate(float dt) {
    Walker::OnFixedUpdate(dt);
    // A runner already out is left alone: its out has been booked, and it sinks on its own.
    if (!IsDead() && Playing() && !OnRoad()) Die();
}

void Runner::OnDied() {
    Falling* level = game.Get();
    engine::Transform* b = Body();
    const engine::Vec2 end = level ? level->SnapToGrid(b->position().xy()) : b->position().xy();
    const float duration = level ? level->FallDuration() : 0.5f;
    auto sequence = engine::Tween::NewSequence();
    sequence.Insert(0, engine::Tween::Move(b, {end.x, end.y, 0}, duration));
    sequence.Insert(0, engine::Tween::Scale(b, engine::Vec3{SunkScale, SunkScale, SunkScale}, duration));
    engine::Ref<Runner> self(this);
    sequence.AppendCallback([self, end] {
        if (!self) return;
        if (Falling* l = self->game.Get())
            if (auto* die = l->GetDieEffect()) die->Show(end.x, end.y);
        self->gameObject().SetActive(false);
    });
    sequence.SetLink(&gameObject()).Play();
}

} // namespace Quorrel::Frolix::Games::Falling
