/*
 * Frames the places its targets are heading for. Calculate projects the live targets along their
 * velocities, has ViewOf fit a size around them, caps that size by the limit rectangle and only
 * then clamps the point, because the room left for the centre depends on the size.
 * CameraRig::Follow eases towards the result.
 */
#include "core/camera/CameraVelocityFollow.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace Quorrel::Framework {

void CameraVelocityFollow::AddTarget(engine::Transform* body, engine::Rigidbody2D* rigidbody) {
    if (!body) return;
    // A body listed already keeps the rigid body it was first added with.
    for (const auto& t : _targets)
        if (t.Body == body) return;
    _targets.push_back({body, rigidbody});
}

void CameraVelocityFollow::RemoveTarget(engine::Transform* body) {
    auto it = std::find_if(_targets.begin(), _targets.end(), [body](const Target& t) { return t.Body == body; });
    if (it != _targets.end()) _targets.erase(it);
}

void CameraVelocityFollow::AddOneTarget(engine::Transform* body, engine::Rigidbody2D* rigidbody) {
    _targets.clear();
    AddTarget(body, rigidbody);
}

bool CameraVelocityFollow::Calculate(float& size, engine::Vec3& position) {
    if (size <= 0) {
        engine::Log::Errorf("Camera orthographic size cannot be {}.", size);
        return false;
    }
    const float aspect = cam ? cam->aspect() : 1.0f;
    // Each target counts where it will be in `offset` seconds; gone ones are left out.
    std::vector<engine::Vec2> points;
    // A target at x = 2 moving at 4 per second counts as x = 4 with an offset of 0.5. One without
    // a live rigid body stays listed but adds no point.
    if (!useLockedPosition)
        for (const auto& t : _targets)
            if (IsAlive(t.Body) && IsAlive(t.Rigidbody2D))
                points.push_back(t.Body->position().xy() + t.Rigidbody2D->velocity() * offset);
    float height;
    engine::Vec2 point;
    if (!ViewOf(points, aspect, height, point)) return false;
    // Never larger than the rectangle can show.
    const float fits = std::min((limit.xMax - limit.xMin) * 0.5f / aspect, (limit.yMax - limit.yMin) * 0.5f);
    // A rectangle of 40 by 20 at aspect 1.6 fits min(12.5, 10) = 10, so a height of 12 becomes 10.
    // This cap comes after the size range and can go below minMaxSize.min.
    size = std::min(height, fits);
    ApplyLimitBox(size, aspect, point);
    // Inside the rectangle whatever useLimit says.
    point.x = ClampLowFirst(point.x, limit.xMin + size * aspect, limit.xMax - size * aspect);
    if (moveAxis != MoveAxis::AxisX) point.y = ClampLowFirst(point.y, limit.yMin + size, limit.yMax - size);
    WriteAxis(position, point);
    return true;
}

} // namespace Quorrel::Framework
