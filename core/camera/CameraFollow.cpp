#include "core/camera/CameraFollow.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace Quorrel::Framework {

void CameraFollow::AddTarget(engine::Transform* target) {
    if (!target) return;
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
    float height;
    engine::Vec2 point;
    if (useLockedPosition) {
        height = lockedSize;
        point = lockedPosition.xy();
    } else {
        // Targets destroyed while still listed are left out, of the mean and of the box alike.
        engine::Vec2 sum{};
        int live = 0;
        for (const auto& t : _targets)
            if (IsAlive(t)) {
                sum += t->position().xy();
                ++live;
            }
        if (live == 0) return false;
        _averagePosition = sum * (1.0f / float(live));
        Bounds2D box(_averagePosition, {0, 0});
        for (const auto& t : _targets)
            if (IsAlive(t)) box.Encapsulate(Bounds2D(t->position().xy(), {radius * 2, radius * 2}));
        _averageBox = box;
        height = std::clamp(std::max(box.m_Extents.y, box.m_Extents.x / aspect), minMaxSize.min,
                            std::max(minMaxSize.min, minMaxSize.max));
        point = box.m_Center;
    }
    size = height;
    _limitBox = LimitBoxFor(height, aspect);
    if (useLimit) {
        point.x = ClampLowFirst(point.x, _limitBox.min().x, _limitBox.max().x);
        point.y = ClampLowFirst(point.y, _limitBox.min().y, _limitBox.max().y);
    }
    WriteAxis(position, point);
    return true;
}

void CameraFollow::AfterShake(float dt) {
    if (!useReturnFromShake) return;
    auto* b = body.Get();
    if (!b) return;
    const engine::Vec3 local = b->localPosition();
    const engine::Vec3 d = lockedPosition - local;
    if (d.x * d.x + d.y * d.y + d.z * d.z > 0.1f * 0.1f) b->SetLocalPosition(local + d * Step(dt));
}

} // namespace Quorrel::Framework
