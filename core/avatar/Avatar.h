#pragma once
// The root of a character's avatar template. Creators place its body, drive its animator and
// call Teleport after every instant placement.
#include "core/avatar/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace Quorrel::Frolix::General::Common {

class Avatar : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::Transform> body;
    engine::Ref<Animator> animator;

    engine::Transform* Body() const { return body.Get(); }
    Animator* GetAnimator() const { return animator.Get(); }

    // The avatar was moved at once; the base has nothing to clear.
    virtual void Teleport() {}
    // Now and then an idle voice: 9 chances in 100 (an animation event calls it).
    void PlayIdleSound();

    // The placing protocol: the body at the parent's origin, unturned and unscaled, then Teleport.
    void ResetBody();
};

} // namespace Quorrel::Frolix::General::Common
