#pragma once
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Football {

// The Football scene: the pitch, its four goals, the ball and one footballer with its bot per
// seat colour.
void BuildFootball(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Football
