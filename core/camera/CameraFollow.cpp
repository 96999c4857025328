/*
 * Turns the list of targets into the size and position that CameraRig::Follow then eases towards.
 * Calculate collects the live positions, ViewOf frames them, ApplyLimitBox restricts the point,
 * and WriteAxis stores it.
 */
#include "core/camera/CameraFollow.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace Quorrel::Framework {

void CameraFollow::AddTarget(engine::Transform* target) {
    if (!target) return;
    // A target listed twice would weigh double in the mean and would survive one RemoveTarget.
    if (std::find(_targets.begin(), _targets.end(), target) == _targets.end()) _targets.emplace_back(target);
}

void CameraFollow::RemoveTarget(engine::Transform* target) {
    auto it = std::find(_targets.begin(), _targets.end(), target);
    if (it != _targets.end()) _targets.erase(it);
}

void CameraFollow::AddOneTarget(engine::Transform* target) {
    _targets.clear();
    AddTarget(target);
}

bool CameraFollow::Calculate(float& size, engine::Vec3& position) {
    if (size <= 0) {
        engine::Log::Errorf("Camera orthographic size can not be {}.", size);
        return false;
    }
    const float aspect = cam ? cam->aspect() : 1.0f;
    // Targets destroyed while still listed are left out, of the mean and of the box alike.
    auto& points = _points;  // kept, so following allocates nothing once warm
    points.clear();
    if (!useLockedPosition)
        for (const auto& t : _targets)
            if (IsAlive(t)) points.push_back(t->position().xy());
    float height;
    engine::Vec2 point;
    // When the listed targets are all gone, HasTargets is still true, and this false is what
    // leaves the camera where it stands.
    if (!ViewOf(points, aspect, height, point)) return false;
    size = height;
    ApplyLimitBox(height, aspect, point);
    WriteAxis(position, point);
    return true;
}

void CameraFollow::AfterShake(float dt) {
    if (!useReturnFromShake) return;
    auto* b = body.Get();
    if (!b) return;
    const engine::Vec3 local = b->localPosition();
    const engine::Vec3 d = lockedPosition - local;
    // Offsets of about 0.1 or less are left alone. With shakeSmoothness 5 and dt 0.02, Step gives
    // 0.1, so a tenth of the remaining way is covered.
    if (d.x * d.x + d.y * d.y + d.z * d.z > 0.1f * 0.1f) b->SetLocalPosition(local + d * Step(dt));
}

} // namespace Quorrel::Framework
