/*
 * Plays a seat by turning a ray along the ring's heading into button presses. OnUpdate is in one
 * of two states, kept in _moving: waiting out a timer between looks, or holding and looking each
 * frame. Outside the arena it decides nothing, so a press stays held until the ring is back
 * inside.
 */
#include "games/onebutton/waterking/BalloonAI.h"

#include "core/SaveManager.h"
#include "engine/base/Random.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "games/onebutton/waterking/Balloon.h"

namespace Quorrel::Frolix::Games::WaterKing {

using General::Enums::Difficult;

void BalloonAI::Init() {
    _layerMask = engine::LayerMask::GetMask({"Default"});
    _moving = false;
    _lastTimeCheck = 0;
}

float BalloonAI::NextCheck(Difficult difficult) {
    switch (difficult) {
    case Difficult::Easy: return engine::Random::Range(0.2f, 0.75f);
    case Difficult::Medium: return engine::Random::Range(0.1f, 0.5f);
    case Difficult::Hard: return engine::Random::Range(0.01f, 0.25f);
    default: return 0.25f;
    }
}

bool BalloonAI::RayCast() const {
    const Balloon* ring = balloon.Get();
    if (!ring) return false;
    const engine::Transform* body = ring->Body();
    const auto hit = engine::Physics2D::Raycast(body->position().xy(), body->up(), RayLength, _layerMask);
    return hit.collider && hit.collider->gameObject().CompareTag("Player");
}

void BalloonAI::OnUpdate(float dt) {
    Balloon* ring = balloon.Get();
    if (!isActive || !ring || !ring->InCircle()) return;
    const Difficult difficult = General::Common::SaveManager::Settings().difficult;
    // Hold and Let are called on a change of state only: each Let reverses the spin, so repeating
    // it per frame would flip the ring's turn back and forth.
    if (_moving) {
        _moving = RayCast();
        if (_moving) return;
        _lastTimeCheck = NextCheck(difficult);
        ring->Let();
        return;
    }
    _lastTimeCheck -= dt;
    if (_lastTimeCheck > 0) return;
    _lastTimeCheck = NextCheck(difficult);
    _moving = RayCast();
    if (_moving) ring->Hold();
}

} // namespace Quorrel::Frolix::Games::WaterKing
