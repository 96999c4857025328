/*
 * Redraws the beam from scratch on each update: one ray cast from the start body decides where the
 * line ends and whether the spark object is active. Without a start body nothing is touched, so
 * line and spark keep their last state.
 */
#include "core/avatar/LaserController.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace Quorrel::Frolix::General::Common {

void LaserController::Update() {
    auto* start = laserStartBody.Get();
    if (!start) return;
    const engine::Vec3 p = start->position();
    const engine::Vec2 origin{p.x, p.y};
    const engine::Vec2 direction = start->up();
    if (auto* b = laserBody.Get()) {
        b->SetPosition({origin.x, origin.y, 0});
        b->SetEulerAngles(start->eulerAngles());
    }
    const auto hit = engine::Physics2D::Raycast(origin, direction, laserMaxDistance);
    // A trigger in front lets the beam run its full length, whatever lies behind it.
    const bool blocked = hit.collider && !hit.collider->isTrigger();
    // With origin (1, 2), up (0, 1) and distance 10, an unblocked beam ends at (1, 12).
    const engine::Vec2 end = blocked ? hit.point : origin + direction * laserMaxDistance;
    if (auto* line = laser.Get()) line->SetPositions({{origin.x, origin.y, 0}, {end.x, end.y, 0}});
    if (auto* fuse = fuseGo.Get()) fuse->SetActive(blocked);
    // The spark keeps its own z, so its depth stays as set in the scene.
    if (blocked)
        if (auto* f = fuseBody.Get()) f->SetPosition({end.x, end.y, f->position().z});
}

} // namespace Quorrel::Frolix::General::Common
