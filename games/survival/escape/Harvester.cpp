/*
 * Sets the harvester's pace from the gap between its blades and the rearmost character, easing the
 * body's velocity toward that pace each step. Its trigger bursts bales and kills characters. Once
 * stopped, the body stands still while the blades keep turning.
 */
#include "games/survival/escape/Harvester.h"

#include <algorithm>

#include "core/level/Level.h"
#include "engine/core/GameObject.h"
#include "games/survival/escape/Escape.h"
#include "games/survival/escape/Escaper.h"

namespace Quorrel::Frolix::Games::Escape {

// With movingSpeed 5, speedDistance 40 and speedRatio (-2, 3), a lead of 8 gives t = 0.2 and a
// speed of 5 - 2 + 1 = 4. A negative lead counts as 0.
float Harvester::TargetSpeed(float lead) const {
    const float t = speedDistance > 0 ? std::clamp(lead, 0.f, speedDistance) / speedDistance : 1.f;
    return movingSpeed + (speedRatio.x + (speedRatio.y - speedRatio.x) * t);
}

float Harvester::BladesX() const {
    const engine::Transform* b = blades ? blades.Get() : (body ? body.Get() : &transform());
    return b->position().x;
}

void Harvester::OnUpdate(float dt) {
    if (auto* b = blades.Get()) TurnAbout(*b, axis, bladesSpeed * dt);
    auto* escape = dynamic_cast<Escape*>(Level::Existing());
    auto* rb = rigidBody2D.Get();
    if (!escape || !rb || _stopped) return;
    const float lead = escape->MinPlayerDistance() - BladesX();
    const engine::Vec2 velocity = rb->velocity();
    const engine::Vec2 target{TargetSpeed(lead), 0};
    rb->SetVelocity(velocity + (target - velocity) * std::clamp(dt, 0.f, 1.f));
}

// The flag keeps OnUpdate from easing the velocity up again.
void Harvester::Stop() {
    _stopped = true;
    if (auto* rb = rigidBody2D.Get()) {
        rb->SetVelocity({});
        rb->SetBodyType(engine::RigidbodyType2D::Static);
    }
}

void Harvester::OnTriggerEnter2D(engine::Collider2D& other) {
    auto& go = other.gameObject();
    if (go.CompareTag("Obstacle")) {
        if (auto* hay = go.GetComponentInParent<Hay>(true)) hay->Hoop();
    } else if (go.CompareTag("Player")) {
        if (auto* escaper = go.GetComponentInParent<Escaper>()) escaper->Die();
    }
}

} // namespace Quorrel::Frolix::Games::Escape
