#pragma once
// The Darts scene's builder, registered as "Darts".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Darts {

void BuildDarts(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Darts
