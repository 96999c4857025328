#pragma once
// Keeps a group of targets in view: moves the rig towards the centre of their box and zooms so
// the box fits, inside an optional world rectangle; or holds a locked view; and shakes.
#include <vector>

#include "core/camera/CameraRig.h"

namespace Quorrel::Framework {

class CameraFollow : public CameraRig<CameraFollow> {
public:
    // Designer-set: after shaking, ease the rig's local position back to lockedPosition.
    bool useReturnFromShake = false;

    // Appends the target unless it is followed already.
    void AddTarget(engine::Transform* target);
    void RemoveTarget(engine::Transform* target);
    void ClearTarget() { _targets.clear(); }
    void AddOneTarget(engine::Transform* target);
    const std::vector<engine::Ref<engine::Transform>>& Targets() const { return _targets; }

    bool Calculate(float& size, engine::Vec3& position) override;
    bool HasTargets() const override { return !_targets.empty(); }

protected:
    void AfterShake(float dt) override;

private:
    std::vector<engine::Ref<engine::Transform>> _targets;
    std::vector<engine::Vec2> _points;
};

} // namespace Quorrel::Framework
