/*
 * Passes each frame's delta time to the parameters without applying speed() itself.
 */
#include "core/avatar/Animator.h"

#include "engine/core/Time.h"

namespace Quorrel::Frolix::General::Common {

void Animator::Update() { parameters.Advance(engine::Time::deltaTime()); }

} // namespace Quorrel::Frolix::General::Common
