/*
 * Shows or hides a screw by switching its game object, and on showing moves the body and shadow to
 * the given point.
 */
#include "games/table/pipes/Screw.h"

#include "engine/core/GameObject.h"

namespace Quorrel::Frolix::Games::Pipes {

void Screw::Activate(ScrewType type, engine::Vec2 point) {
    gameObject().SetActive(true);
    if (auto* b = body.Get()) {
        b->SetPosition({point.x, point.y, 0});
        b->SetEulerAngles({0, 0, type == ScrewType::Vertical ? 180.f : 270.f});
    }
    // Placed from the point, not from the turned body, so the offset ignores the screw's angle.
    if (auto* s = shadow.Get()) s->SetPosition({point.x + offset.x, point.y + offset.y, 0});
}

void Screw::Hide() { gameObject().SetActive(false); }

bool Screw::IsActive() const { return gameObject().activeSelf(); }

} // namespace Quorrel::Frolix::Games::Pipes
