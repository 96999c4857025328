#pragma once
// The Barrels scene's builder, registered as "Barrels".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Barrels {

void BuildBarrels(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Barrels
