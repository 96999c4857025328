#pragma once
// The Race scene's builder, registered as "Race". Code that links the game library without its
// whole archive (tests, benchmarks) names it so that the registration is linked in.
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Race {

void BuildRace(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Race
