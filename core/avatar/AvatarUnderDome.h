#pragma once
// A character seated under a glass dome (a saucer's): drawn only inside the sprite masks, and
// without its trails, which would streak out of the dome as the vehicle moves.
#include "core/avatar/Avatar.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace Quorrel::Frolix::General::Common {

inline void SeatUnderDome(Avatar& avatar) {
    auto* b = avatar.Body();
    if (!b) return;
    for (auto* r : b->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        r->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
    for (auto* t : b->gameObject().GetComponentsInChildren<engine::TrailRenderer>(true)) {
        t->emitting = false;
        t->SetEnabled(false);
    }
}

} // namespace Quorrel::Frolix::General::Common
