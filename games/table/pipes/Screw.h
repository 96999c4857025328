#pragma once
// A screw head that decorates a pipe joint; kept for scenes that place one (the race uses none).
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace Quorrel::Frolix::Games::Pipes {

class Screw : public engine::Behaviour {
public:
    enum class ScrewType : int { Horizontal = 0, Vertical = 1 };

    // Designer-set.
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Transform> shadow;
    engine::Vec2 offset{-0.2f, 0.2f};  // of the shadow from the screw

    bool IsActive() const;
    // Shown at point, turned for the joint's direction.
    void Activate(ScrewType type, engine::Vec2 point);
    void Hide();
};

} // namespace Quorrel::Frolix::Games::Pipes
