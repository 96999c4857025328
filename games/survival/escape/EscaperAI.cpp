/*
 * Steers a bot by raycasts: the physics step stores the first unblocked direction, and the frame
 * update eases a second vector toward it and hands that to the character. Both steps do nothing
 * unless Steers() holds.
 */
#include "games/survival/escape/EscaperAI.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/Physics2D.h"
#include "games/survival/escape/Escaper.h"

namespace Quorrel::Frolix::Games::Escape {

engine::Vec2 EscaperAI::FindFreeDirection(engine::Vec2 origin) {
    for (const float angle : Angles) {
        const float radians = angle * std::numbers::pi_v<float> / 180.f;
        const engine::Vec2 d{std::cos(radians), std::sin(radians)};
        // The query leaves out the collider the ray starts in: the bot's own character.
        if (!engine::Physics2D::Raycast(origin, d, RayLength)) return d;
    }
    return {1, 0};
}

bool EscaperAI::Steers() const {
    const Escaper* e = escaper.Get();
    return isActive && e && !e->IsDead() && Escaper::Playing();
}

void EscaperAI::OnFixedUpdate(float) {
    if (!Steers()) return;
    const auto at = escaper->Body()->position();
    _physDirection = FindFreeDirection({at.x, at.y});
}

void EscaperAI::OnUpdate(float dt) {
    if (!Steers()) return;
    // At 5 per second a 0.02 s frame closes a tenth of the gap; the clamp keeps a long frame from
    // overshooting.
    _direction += (_physDirection - _direction) * std::clamp(Smoothing * dt, 0.f, 1.f);
    escaper->SetDirection(_direction);
}

} // namespace Quorrel::Frolix::Games::Escape
