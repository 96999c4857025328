#pragma once
// The Tanks scene's builder, registered as "Tanks".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Tanks {

void BuildTanks(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Tanks
