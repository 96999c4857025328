#pragma once
// Follows targets with 2D rigid bodies, looking ahead along their velocities; the view never
// grows beyond its world rectangle nor leaves it.
#include <vector>

#include "core/camera/CameraRig.h"
#include "engine/physics/Rigidbody2D.h"

namespace Quorrel::Framework {

class CameraVelocityFollow : public CameraRig<CameraVelocityFollow> {
public:
    struct Target {
        engine::Ref<engine::Transform> Body;
        engine::Ref<engine::Rigidbody2D> Rigidbody2D;
    };

    // Designer-set: look-ahead time in seconds.
    float offset = 0.5f;

    void AddTarget(engine::Transform* body, engine::Rigidbody2D* rigidbody);
    void RemoveTarget(engine::Transform* body);
    void Clear() { _targets.clear(); }
    void AddOneTarget(engine::Transform* body, engine::Rigidbody2D* rigidbody);
    const std::vector<Target>& Targets() const { return _targets; }

    bool Calculate(float& size, engine::Vec3& position) override;
    bool HasTargets() const override { return !_targets.empty(); }

private:
    std::vector<Target> _targets;
};

} // namespace Quorrel::Framework
