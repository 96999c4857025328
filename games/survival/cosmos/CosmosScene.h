#pragma once
// The Cosmos scene's builder, registered as "Cosmos".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Cosmos {

void BuildCosmos(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Cosmos
